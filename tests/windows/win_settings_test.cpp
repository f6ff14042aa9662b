// The settings file on Windows: read and saved through the wide API under
// names the ANSI code page cannot spell, replaced in one step, and kept
// beside the executable when that folder can be written.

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
  EXPECT_EQ(platform::ReadWholeFile(temp.Folder() + "missing.ini", &data), "");
  EXPECT_EQ(platform::ReadWholeFile(temp.Folder() + "no folder\\missing.ini", &data), "");
  EXPECT_TRUE(data.empty());
  // A folder where the file should be: reading fails, and so does a save,
  // which must not replace what it could not read.
  EXPECT_NE(platform::ReadWholeFile(temp.Folder(), &data), "");
  ProfileFile folder(temp.Folder() + ".");
  EXPECT_FALSE(folder.Save());
}

TEST(Settings, LiveBesideTheExecutableWhenItsFolderIsWritable) {
  EXPECT_TRUE(platform::FolderWritable(platform::ApplicationFolder()));
  EXPECT_EQ(SettingsFilePath(), platform::ApplicationFolder() + "vessora.ini");
  const TempFolder temp("设置 writable");
  EXPECT_TRUE(platform::FolderWritable(temp.Folder()));
  EXPECT_FALSE(platform::FolderWritable(temp.Folder() + "not there"));
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(temp.Path())) ++entries;
  EXPECT_EQ(entries, 0) << "the probe file was left behind";
}

}  // namespace
}  // namespace vessora
