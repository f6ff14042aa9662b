#pragma once

// `vessora-cli watch`: extracts, with the choices of a profile or of
// extract's options, every Matroska file that arrives in folders or is
// replaced there, once it is complete.
//
//   vessora-cli watch [FOLDER...] (--profile NAME | --select RULE...)
//                     [--name TEMPLATE] [--out DIR] [--ogm] [--container raw|mka]
//                     [--no-bom] [--overwrite] [--settle-time SECONDS]
//                     [--save-profile NAME]
//
// Without FOLDER the profile's watch folders are watched. --save-profile
// stores the choices with the folders as a profile and ends (a service
// then runs `watch --profile NAME`).
//
// The folders are watched with their subfolders; at the start they are
// looked through once, so that what came while nothing watched is not
// missed. A file is extracted once its writer has closed it and its size
// and time have stayed the same for the settle time (default 5 s): never
// while a download or copy still grows it. Files in staging folders,
// hidden files and files the record of outputs knows as outputs are not
// sources, so the watch never feeds on what it writes. One file is
// extracted at a time; outputs the record holds as complete and unchanged
// are taken as done (as --skip-existing does) unless the choices say
// --overwrite. Each file gives one line on standard output (path, tab,
// outcome), as a batch does. Ctrl+C, SIGTERM and SIGHUP end the watch: a
// run in progress is aborted and its unfinished outputs removed. Exit
// status 0 then; 2 when the folders cannot be watched.

#include <CLI/CLI.hpp>
#include <iosfwd>
#include <string>
#include <vector>

#include "extract_options.h"

namespace vessora::cli {

struct WatchOptions {
  std::vector<std::string> folders;
  std::string profile, saveProfile;
  double settleSeconds = 5;
  ExtractOptions extract;
};

// Adds the `watch` command to `app`; its values go into `options`.
CLI::App* AddWatchCommand(CLI::App& app, WatchOptions& options);

// Runs the watch that `command` (AddWatchCommand's, parsed) asked for.
int Watch(const CLI::App& command, WatchOptions options, bool progress, std::ostream& out,
          std::ostream& err);

}  // namespace vessora::cli
