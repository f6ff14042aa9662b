// Stands in for mkvextract.exe where the real one cannot run (the Windows
// build under Wine). Takes the command lines Vessora builds:
//
//   mkvextract.exe --ui-language en tracks|attachments SOURCE ID:PATH...
//   mkvextract.exe --ui-language en chapters SOURCE --redirect-output PATH [--simple]
//   mkvextract.exe --ui-language en SOURCE MODE ARGS... [MODE ARGS...]   (one pass:
//       tracks/attachments/timestamps_v2 take ID:PATH, chapters [--simple] PATH,
//       tags PATH, cuesheet PATH)
//   mkvextract.exe --version              "mkvextract v74.0.0 ..." (no version resource)
//
// writes "stand-in MODE ID\n" into every output first, then prints
// "Progress: N%" lines ended by CR, like the real tool, and exits. The
// environment steers it:
//   VESSORA_STANDIN_EXIT      exit status (0, 1 with a warning, 2 with an error)
//   VESSORA_STANDIN_STEP_MS   pause after each step of 10 %, so that a test
//                             can suspend or abort it in between
//   VESSORA_STANDIN_PID_FILE  where to write its process id once started
//   VESSORA_STANDIN_ARGS_FILE where to write the arguments it got, one a line
//   VESSORA_STANDIN_OPTION_LOG where to write the path of the option file it
//                             read its arguments from, if it did
//
// Like the real tool, it reads its arguments from an option file named as
// its one argument "@FILE" (a UTF-8 JSON array of strings).

#include <nlohmann/json.hpp>
#include <string>

#include "stand_in_common.h"

int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> args = standin::Arguments(argc, argv);
  if (args.size() == 1 && args[0].size() > 1 && args[0][0] == '@') {
    const std::string optionFile = args[0].substr(1);
    try {
      args = nlohmann::json::parse(standin::ReadWholeFile(optionFile)).get<std::vector<std::string>>();
    } catch (const nlohmann::json::exception& e) {
      standin::Out(std::string("Error: The option file could not be read: ") + e.what() + "\n");
      return 2;
    }
    if (const std::string log = standin::Setting(L"VESSORA_STANDIN_OPTION_LOG"); !log.empty())
      standin::WriteWholeFile(log, optionFile);
  }
  if (args.size() == 1 && args[0] == "--version") {
    standin::Out("mkvextract v74.0.0 ('You Oughta Know') 64-bit\n");
    return 0;
  }
  if (const std::string pidFile = standin::Setting(L"VESSORA_STANDIN_PID_FILE"); !pidFile.empty())
    standin::WriteWholeFile(pidFile, std::to_string(GetCurrentProcessId()));
  if (const std::string argsFile = standin::Setting(L"VESSORA_STANDIN_ARGS_FILE");
      !argsFile.empty()) {
    std::string all;
    for (const std::string& a : args) all += a + "\n";
    standin::WriteWholeFile(argsFile, all);
  }

  std::size_t i = 0;
  if (i + 1 < args.size() && args[i] == "--ui-language") i += 2;
  if (i + 2 > args.size()) {
    standin::Out("Error: no mode and source file given.\n");
    return 2;
  }
  auto isMode = [](const std::string& word) {
    for (const char* mode : {"tracks", "attachments", "chapters", "tags", "cuesheet",
                             "timestamps_v2", "cues"})
      if (word == mode) return true;
    return false;
  };
  // The mode comes first in the single-file form, the source in the one-pass form.
  const bool onePass = !isMode(args[i]);
  std::string mode = onePass ? std::string() : args[i++];
  const std::string source = args[i++];
  if (GetFileAttributesW(standin::Widen(source).c_str()) == INVALID_FILE_ATTRIBUTES) {
    standin::Out("Error: The file '" + source + "' could not be opened for reading.\n");
    return 2;
  }
  for (; i < args.size(); ++i) {
    std::string id = "-", path;
    const bool wholeFileMode = mode == "chapters" || mode == "tags" || mode == "cuesheet";
    if (onePass && isMode(args[i])) {
      mode = args[i];
      continue;
    } else if (args[i] == "--redirect-output" && i + 1 < args.size()) {
      path = args[++i];
    } else if (args[i].rfind("--", 0) == 0) {
      continue;
    } else if (onePass && wholeFileMode) {
      path = args[i];
    } else {
      const std::size_t colon = args[i].find(':');
      if (colon == std::string::npos) continue;
      id = args[i].substr(0, colon);
      path = args[i].substr(colon + 1);
    }
    if (!standin::WriteWholeFile(path, "stand-in " + mode + " " + id + "\n")) {
      standin::Out("Error: The file '" + path + "' could not be opened for writing.\n");
      return 2;
    }
  }

  const int stepMs = std::atoi(standin::Setting(L"VESSORA_STANDIN_STEP_MS", "0").c_str());
  for (int percent = 0; percent <= 100; percent += 10) {
    standin::Out("Progress: " + std::to_string(percent) + "%\r");
    if (stepMs > 0) Sleep(static_cast<DWORD>(stepMs));
  }
  standin::Out("\n");
  const int status = std::atoi(standin::Setting(L"VESSORA_STANDIN_EXIT", "0").c_str());
  if (status == 1) standin::Out("Warning: stand-in warning for the test.\n");
  if (status >= 2) standin::Out("Error: stand-in failure for the test.\n");
  return status;
}
