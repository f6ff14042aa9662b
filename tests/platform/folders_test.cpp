// Listing and making folders with UTF-8 names.

#include "vessora/platform/folders.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace vessora::platform {
namespace {

namespace fs = std::filesystem;

class FolderTest : public ::testing::Test {
 protected:
  FolderTest() {
    root_ = fs::temp_directory_path() / ("vessora_folders_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  ~FolderTest() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  fs::path root_;
};

TEST_F(FolderTest, ListsEveryEntryWithWhatItIs) {
  std::ofstream(root_ / "第1集.mkv") << "x";
  fs::create_directory(root_ / "Staffel ä");
  fs::create_directory_symlink(root_ / "Staffel ä", root_ / "link");
  fs::create_symlink(root_ / "nowhere", root_ / "dangling");
  std::vector<FolderEntry> entries;
  std::string error;
  ASSERT_TRUE(ListFolder(root_.string(), entries, error)) << error;
  std::sort(entries.begin(), entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].name, "Staffel ä");
  EXPECT_EQ(entries[0].kind, PathKind::Folder);
  EXPECT_FALSE(entries[0].isLink);
  EXPECT_EQ(entries[1].name, "dangling");
  EXPECT_EQ(entries[1].kind, PathKind::Missing);
  EXPECT_TRUE(entries[1].isLink);
  EXPECT_EQ(entries[2].name, "link");
  EXPECT_EQ(entries[2].kind, PathKind::Folder);
  EXPECT_TRUE(entries[2].isLink);
  EXPECT_EQ(entries[3].name, "第1集.mkv");
  EXPECT_EQ(entries[3].kind, PathKind::File);

  EXPECT_FALSE(ListFolder((root_ / "missing").string(), entries, error));
  EXPECT_FALSE(error.empty());
}

TEST_F(FolderTest, MakesMissingFoldersAboveAndSaysWhyNot) {
  const fs::path deep = root_ / "a" / "字幕" / "c";
  EXPECT_EQ(CreateFolders(deep.string()), "");
  EXPECT_TRUE(fs::is_directory(deep));
  EXPECT_EQ(CreateFolders(deep.string()), "") << "an existing folder is no failure";
  std::ofstream(root_ / "file") << "x";
  EXPECT_NE(CreateFolders((root_ / "file" / "sub").string()), "");
}

}  // namespace
}  // namespace vessora::platform
