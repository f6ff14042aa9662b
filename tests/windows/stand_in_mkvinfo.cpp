// Stands in for mkvinfo.exe where the real one cannot run (the Windows build
// under Wine): prints the report that the real mkvinfo gave for a test file,
// read from the file named by VESSORA_STANDIN_REPORT.
//
//   mkvinfo.exe --version                 "mkvinfo v74.0.0 ..." (no version resource)
//   mkvinfo.exe [options...] FILE         the report; status 2 when FILE is missing

#include "stand_in_common.h"

int wmain(int argc, wchar_t** argv) {
  const std::vector<std::string> args = standin::Arguments(argc, argv);
  if (args.size() == 1 && args[0] == "--version") {
    standin::Out("mkvinfo v74.0.0 ('You Oughta Know') 64-bit\n");
    return 0;
  }
  if (args.empty()) return 2;
  const std::string& file = args.back();
  if (GetFileAttributesW(standin::Widen(file).c_str()) == INVALID_FILE_ATTRIBUTES) {
    standin::Out("Error: The file '" + file + "' could not be opened for reading.\n");
    return 2;
  }
  standin::Out(standin::ReadWholeFile(standin::Setting(L"VESSORA_STANDIN_REPORT")));
  return 0;
}
