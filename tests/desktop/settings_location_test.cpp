#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "vessora/app/profile_file.h"

namespace vessora {
namespace {

TEST(SettingsLocationTest, ChoosesBesideTheExecutableOrTheUserConfiguration) {
  struct Case {
    const char* what;
    SettingsLocation location;
    const char* expected;
  };
  const Case cases[] = {
      {"writable program folder", {"/opt/vessora/", true, "/home/u/.cfg", "/home/u"},
       "/opt/vessora/vessora.ini"},
      {"folder without separator", {"/opt/vessora", true, "", "/home/u"},
       "/opt/vessora/vessora.ini"},
      {"read-only folder, XDG set", {"/usr/bin/", false, "/home/u/.cfg", "/home/u"},
       "/home/u/.cfg/vessora/vessora.ini"},
      {"XDG with separator", {"/usr/bin/", false, "/home/u/.cfg/", "/home/u"},
       "/home/u/.cfg/vessora/vessora.ini"},
      {"XDG unset", {"/usr/bin/", false, "", "/home/u"}, "/home/u/.config/vessora/vessora.ini"},
      {"relative XDG is ignored", {"/usr/bin/", false, "cfg", "/home/u/"},
       "/home/u/.config/vessora/vessora.ini"},
      {"no home either", {"/usr/bin/", false, "", ""}, "/usr/bin/vessora.ini"},
  };
  for (const Case& c : cases) EXPECT_EQ(ChooseSettingsFilePath(c.location), c.expected) << c.what;
}

TEST(SettingsLocationTest, LooksAtTheRunningExecutable) {
  const std::string folder = std::filesystem::canonical("/proc/self/exe").parent_path().string();
  setenv("XDG_CONFIG_HOME", "/nowhere/config", 1);
  const std::string expected = access(folder.c_str(), W_OK) == 0
                                   ? folder + "/vessora.ini"
                                   : std::string("/nowhere/config/vessora/vessora.ini");
  EXPECT_EQ(SettingsFilePath(), expected);
}

}  // namespace
}  // namespace vessora
