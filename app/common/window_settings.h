#pragma once

// The windows' choices as the settings file keeps them: one struct per
// window with its load and save. Plain values, no widgets: the windows put
// them into their controls and take them back.

#include <string>
#include <vector>

#include "vessora/model/batch_rules.h"

namespace vessora {

// The main window's section "General".
struct MainWindowSettings {
  static constexpr const char* kSection = "General";

  int left = 0, top = 0, width = 0, height = 0;
  bool source = false;       // Source: output beside the source file
  std::string output;        // Output: the chosen output folder
  int chapterFormat = 0;     // ChapterFormat: 0 xml, 1 ogm (others as stored)
  bool screenReader = false; // ScreenReader (read only)
  bool globalHotkeys = true; // GlobalHotkeys (read only)
  bool matroskaTracks = false; // MatroskaTracks: each track in a one-track Matroska file
  bool noBom = false;          // NoBom: text subtitles without a byte order mark
  bool subtitlesAsSrt = false; // SubtitlesAsSrt: subtitle tracks written as SRT

  // Reads the file at `path` (with its `fallback`, see ProfileFile); a key
  // that is missing keeps its value in `defaults`.
  static MainWindowSettings Load(const std::string& path, const std::string& fallback,
                                 const MainWindowSettings& defaults);
  // Writes the keys the window owns (not the read-only ones) into the file,
  // keeping the rest of it; false when the file could not be written.
  bool Save(const std::string& path, const std::string& fallback) const;
};

// The batch window's section "Batch". Keys: Rules (how many), Rule1 ...
// RuleN (each in the rule text form, FormatRule; a rule that no longer
// parses is left out), Template (empty: the default names), ToSource (1:
// beside each source), Output (the chosen folder), Recursive, ChapterFormat
// (0 xml, 1 ogm), Matroska (1: tracks in one-track Matroska files), NoBom
// (1: text subtitles without byte-order mark), SubtitlesAsSrt (1: subtitle
// tracks written as SRT), Width, Height. Without a
// Rules key the rules are one rule for the subtitles.
struct BatchWindowSettings {
  static constexpr const char* kSection = "Batch";

  std::vector<SelectionRule> rules;
  std::string nameTemplate;
  bool toSource = true;
  std::string output;
  bool recursive = false;
  int chapterFormat = 0;
  bool matroska = false;  // tracks as one-track Matroska files
  bool noBom = false;     // text subtitles without byte-order mark
  bool subtitlesAsSrt = false;  // subtitle tracks written as SRT
  int width = 0, height = 0;

  // As MainWindowSettings::Load; `width` and `height` default to the
  // window's size.
  static BatchWindowSettings Load(const std::string& path, const std::string& fallback,
                                  int width, int height);
  bool Save(const std::string& path, const std::string& fallback) const;
};

}  // namespace vessora
