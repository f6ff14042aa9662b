// Listing and making folders with UTF-8 names.

#include "vessora/platform/folders.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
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
  const std::optional<Error> error = ListFolder(root_.string(), entries);
  ASSERT_FALSE(error.has_value()) << error->Text();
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

  const std::optional<Error> missing = ListFolder((root_ / "missing").string(), entries);
  ASSERT_TRUE(missing.has_value());
  EXPECT_EQ(missing->code, static_cast<unsigned long>(ENOENT));
  EXPECT_EQ(missing->path, (root_ / "missing").string());
}

TEST_F(FolderTest, MakesMissingFoldersAboveAndSaysWhyNot) {
  const fs::path deep = root_ / "a" / "字幕" / "c";
  EXPECT_FALSE(CreateFolders(deep.string()).has_value());
  EXPECT_TRUE(fs::is_directory(deep));
  EXPECT_FALSE(CreateFolders(deep.string()).has_value()) << "an existing folder is no failure";
  std::ofstream(root_ / "file") << "x";
  const std::optional<Error> blocked = CreateFolders((root_ / "file" / "sub").string());
  ASSERT_TRUE(blocked.has_value());
  EXPECT_EQ(blocked->code, static_cast<unsigned long>(ENOTDIR));
  EXPECT_EQ(blocked->path, (root_ / "file" / "sub").string()) << "the part that failed is named";
}

// The system's code and its own message, with the path it was about.
TEST(PlatformError, CarriesTheSystemsCodeAndMessage) {
  const Error error = SystemError(EACCES, "/srv/x");
  EXPECT_EQ(error.code, static_cast<unsigned long>(EACCES));
  EXPECT_EQ(error.message, std::strerror(EACCES));
  EXPECT_EQ(error.Text(), std::string(std::strerror(EACCES)) + ": /srv/x");
  EXPECT_EQ(SystemError(ENOENT).Text(), std::strerror(ENOENT));
  errno = EROFS;
  EXPECT_EQ(LastError().code, static_cast<unsigned long>(EROFS));
}

}  // namespace
}  // namespace vessora::platform
