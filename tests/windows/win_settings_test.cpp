// The settings file on Windows: read and saved through the wide API under
// names the ANSI code page cannot spell, replaced in one step, and kept
// beside the executable, or in %APPDATA% where that cannot be written.

#include <gtest/gtest.h>

#include <string>

#include "vessora/app/profile_file.h"
#include "vessora/platform/files.h"
#include "vessora/platform/system.h"
#include "win_test_util.h"

namespace vessora {
namespace {

namespace fs = std::filesystem;
using wintest::TempFolder;

TEST(Settings, SavedAndReadBackUnderAChineseNameInAFolderMadeForIt) {
  const TempFolder temp("设置 settings");
  const std::string path = temp.Folder() + "新 文件夹\\vessora 设置.ini";
  {
    ProfileFile file(path);
    EXPECT_EQ(file.ReadString("General", "Output", "默认"), "默认");
    file.WriteInteger("General", "Left", -12);
    file.WriteString("General", "Output", "D:\\输出 文件夹\\😀");
    std::string why;
    ASSERT_TRUE(file.Save(&why)) << why;
  }
  ProfileFile again(path);
  EXPECT_EQ(again.ReadInteger("General", "Left", 0), -12);
  EXPECT_EQ(again.ReadString("General", "Output", ""), "D:\\输出 文件夹\\😀");
}

TEST(Settings, ASaveReplacesTheWholeFileAndLeavesNothingElseBehind) {
  const TempFolder temp("设置 replace");
  const std::string path = temp.Folder() + "vessora.ini";
  ASSERT_TRUE(standin::WriteWholeFile(path, "[General]\r\nScreenReader=1\r\nWidth=10\r\n"));
  ProfileFile file(path);
  file.WriteInteger("General", "Width", 640);
  std::string why;
  ASSERT_TRUE(file.Save(&why)) << why;
  const std::string saved = standin::ReadWholeFile(path);
  EXPECT_NE(saved.find("ScreenReader=1"), std::string::npos) << saved;
  EXPECT_NE(saved.find("Width=640"), std::string::npos) << saved;
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(temp.Path())) ++entries;
  EXPECT_EQ(entries, 1) << "a temporary file was left beside the settings";
}

TEST(Settings, WholeFileReadingTellsAMissingFileFromAnUnreadableOne) {
  const TempFolder temp("设置 read");
  std::string data;
  EXPECT_FALSE(platform::ReadWholeFile(temp.Folder() + "missing.ini", &data).has_value());
  EXPECT_FALSE(platform::ReadWholeFile(temp.Folder() + "no folder\\missing.ini", &data).has_value());
  EXPECT_TRUE(data.empty());
  // A folder where the file should be: reading fails, and so does a save,
  // which must not replace what it could not read.
  EXPECT_TRUE(platform::ReadWholeFile(temp.Folder(), &data).has_value());
  ProfileFile folder(temp.Folder() + ".");
  EXPECT_FALSE(folder.Save());
}

TEST(Settings, BesideTheExecutableElseInAppData) {
  const TempFolder temp("设置 appdata");
  EXPECT_EQ(SettingsFilePath(), platform::ApplicationFolder() + "vessora.ini");
  {
    wintest::ScopedEnvironment appData(L"APPDATA", temp.Folder() + "漫游");
    EXPECT_EQ(SettingsFallbackPath(), temp.Folder() + "漫游\\Vessora\\vessora.ini");
  }
  {
    wintest::ScopedEnvironment appData(L"APPDATA", temp.Folder());
    EXPECT_EQ(SettingsFallbackPath(), temp.Folder() + "Vessora\\vessora.ini");
  }
  for (const char* unusable : {"", "relative\\folder"}) {
    wintest::ScopedEnvironment appData(L"APPDATA", unusable);
    EXPECT_EQ(SettingsFallbackPath(), "") << unusable;
  }
}

// A program folder the user may not write to (Program Files): the settings
// go to %APPDATA% and are read from there on the next start.
TEST(Settings, AnUnwritableProgramFolderSavesIntoAppData) {
  const TempFolder temp("设置 fallback");
  ASSERT_TRUE(standin::WriteWholeFile(temp.Folder() + "程序", "a file where the folder would be"));
  const std::string beside = temp.Folder() + "程序\\vessora.ini";
  const std::string appData = temp.Folder() + "AppData\\Vessora\\vessora.ini";
  {
    ProfileFile file(beside, appData);
    file.WriteString("General", "Output", "D:\\输出");
    std::string why;
    ASSERT_TRUE(file.Save(&why)) << why;
  }
  ProfileFile again(beside, appData);
  EXPECT_EQ(again.Path(), appData);
  EXPECT_EQ(again.ReadString("General", "Output", ""), "D:\\输出");

  // A file beside the program that cannot be replaced (here: another
  // program holds it open) is still read first next time: its failure is
  // reported, not hidden in %APPDATA%.
  const std::string held = temp.Folder() + "占用.ini";
  ASSERT_TRUE(standin::WriteWholeFile(held, "[General]\r\nLeft=5\r\n"));
  const std::string otherAppData = temp.Folder() + "其他\\vessora.ini";
  ProfileFile locked(held, otherAppData);
  EXPECT_EQ(locked.ReadInteger("General", "Left", 0), 5);
  locked.WriteInteger("General", "Left", 6);
  HANDLE holder = CreateFileW(standin::Widen(held).c_str(), GENERIC_READ, FILE_SHARE_READ,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(locked.Save());
  CloseHandle(holder);
  EXPECT_FALSE(platform::PathTaken(otherAppData));
  EXPECT_EQ(ProfileFile(held).ReadInteger("General", "Left", 0), 5);
}

TEST(Settings, FolderWritableLeavesNoProbeBehind) {
  EXPECT_TRUE(platform::FolderWritable(platform::ApplicationFolder()));
  const TempFolder temp("设置 writable");
  EXPECT_TRUE(platform::FolderWritable(temp.Folder()));
  EXPECT_FALSE(platform::FolderWritable(temp.Folder() + "not there"));
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(temp.Path())) ++entries;
  EXPECT_EQ(entries, 0) << "the probe file was left behind";
}

}  // namespace
}  // namespace vessora
