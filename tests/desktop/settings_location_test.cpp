#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "vessora/app/profile_file.h"

namespace vessora {
namespace {

TEST(SettingsLocationTest, ChoosesTheUserConfigurationUnlessAPortableFileExists) {
  struct Case {
    const char* what;
    SettingsLocation location;
    const char* expected;
  };
  const Case cases[] = {
      // An installed program (or a build tree) never writes beside itself,
      // writable folder or not.
      {"installed, XDG set", {"/usr/bin/", false, "/home/u/.cfg", "/home/u"},
       "/home/u/.cfg/vessora/vessora.ini"},
      {"writable program folder without the file", {"/opt/vessora/", false, "", "/home/u"},
       "/home/u/.config/vessora/vessora.ini"},
      {"XDG with separator", {"/usr/bin/", false, "/home/u/.cfg/", "/home/u"},
       "/home/u/.cfg/vessora/vessora.ini"},
      {"relative XDG is ignored", {"/usr/bin/", false, "cfg", "/home/u/"},
       "/home/u/.config/vessora/vessora.ini"},
      // A file the user put beside the program makes a portable copy.
      {"portable copy", {"/media/stick/vessora/", true, "/home/u/.cfg", "/home/u"},
       "/media/stick/vessora/vessora.ini"},
      {"portable copy, folder without separator", {"/media/stick/vessora", true, "", "/home/u"},
       "/media/stick/vessora/vessora.ini"},
      {"no home either", {"/usr/bin/", false, "", ""}, "/usr/bin/vessora.ini"},
  };
  for (const Case& c : cases) EXPECT_EQ(ChooseSettingsFilePath(c.location), c.expected) << c.what;
}

TEST(SettingsLocationTest, LooksAtTheRunningExecutable) {
  // The test program's folder is writable, which no longer matters: only a
  // settings file already there keeps the settings beside the program.
  const std::string folder = std::filesystem::canonical("/proc/self/exe").parent_path().string();
  const bool portable = std::filesystem::is_regular_file(folder + "/vessora.ini");
  auto expected = [&](const std::string& userFile) {
    return portable ? folder + "/vessora.ini" : userFile;
  };
  setenv("XDG_CONFIG_HOME", "/nowhere/config", 1);
  EXPECT_EQ(SettingsFilePath(), expected("/nowhere/config/vessora/vessora.ini"));
  unsetenv("XDG_CONFIG_HOME");
  setenv("HOME", "/nowhere/home", 1);
  EXPECT_EQ(SettingsFilePath(), expected("/nowhere/home/.config/vessora/vessora.ini"));
}

}  // namespace
}  // namespace vessora
