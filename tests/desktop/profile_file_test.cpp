#include "vessora/app/profile_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace vessora {
namespace {

class ProfileFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vessora-profile-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

  static void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir_))
      names.push_back(entry.path().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // A file with one key "Value" in [General].
  std::string WithValue(const std::string& value) {
    std::string path = PathOf("read.ini");
    WriteText(path, "[General]\nValue=" + value + "\n");
    return path;
  }

  fs::path dir_;
};

TEST_F(ProfileFileTest, ReadsIntegersByTheProfileRules) {
  struct Case {
    const char* stored;
    int expected;
  };
  constexpr int kDefault = 77;
  const Case cases[] = {
      {"0", 0},
      {"42", 42},
      {"-1", -1},
      {"+7", 7},
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
      {"0x1F", 31},
      {"0X1f", 31},
      {"0x0000001F", 31},
      {"0xFFFFFFFF", -1},
      {"0x80000000", INT_MIN},
      {" 12 ", 12},  // the profile format ignores blanks around a value
      // Not a whole number: the default.
      {"", kDefault},
      {"yes", kDefault},
      {"12abc", kDefault},
      {"1.5", kDefault},
      {"--1", kDefault},
      {"+-1", kDefault},
      {"- 1", kDefault},
      {"2147483648", kDefault},
      {"-2147483649", kDefault},
      {"99999999999999999999", kDefault},
      {"0x", kDefault},
      {"0x1G", kDefault},
      {"0x100000000", kDefault},
      {"-0x1", kDefault},
      {"x1F", kDefault},
  };
  for (const Case& c : cases) {
    ProfileFile file(WithValue(c.stored));
    EXPECT_EQ(file.ReadInteger("General", "Value", kDefault), c.expected) << '"' << c.stored << '"';
  }
  ProfileFile file(WithValue("5"));
  EXPECT_EQ(file.ReadInteger("General", "Missing", kDefault), kDefault);
  EXPECT_EQ(file.ReadInteger("Other", "Value", kDefault), kDefault);
  EXPECT_EQ(file.ReadInteger("general", "value", kDefault), 5) << "names are case-blind";
}

TEST_F(ProfileFileTest, ReadsBooleansAsIntegers) {
  struct Case {
    const char* stored;
    bool ifDefaultFalse;
    bool ifDefaultTrue;
  };
  const Case cases[] = {
      {"1", true, true},     {"5", true, true},       {"-1", true, true},
      {"0x10", true, true},  {"0", false, false},     {"0x0", false, false},
      {"yes", false, true},  {"true", false, true},   {"", false, true},
  };
  for (const Case& c : cases) {
    ProfileFile file(WithValue(c.stored));
    EXPECT_EQ(file.ReadBool("General", "Value", false), c.ifDefaultFalse) << '"' << c.stored << '"';
    EXPECT_EQ(file.ReadBool("General", "Value", true), c.ifDefaultTrue) << '"' << c.stored << '"';
  }
}

TEST_F(ProfileFileTest, CutsStringsAfter2047CodePoints) {
  const std::string han = "\xE6\xB1\x89";         // U+6C49, three bytes
  const std::string emoji = "\xF0\x9F\x8E\xAC";   // U+1F3AC, four bytes
  struct Case {
    std::string stored;
    std::string expected;
  };
  const Case cases[] = {
      {"", ""},
      {"C:\\Videos", "C:\\Videos"},
      {std::string(2047, 'a'), std::string(2047, 'a')},
      {std::string(2048, 'a'), std::string(2047, 'a')},
      {std::string(2046, 'a') + han + han, std::string(2046, 'a') + han},
      {std::string(2045, 'a') + emoji + emoji + "b", std::string(2045, 'a') + emoji + emoji},
  };
  for (const Case& c : cases) {
    ProfileFile file(WithValue(c.stored));
    EXPECT_EQ(file.ReadString("General", "Value", "default"), c.expected)
        << "stored " << c.stored.size() << " bytes";
  }
  ProfileFile file(WithValue("x"));
  EXPECT_EQ(file.ReadString("General", "Missing", "default"), "default");
  EXPECT_EQ(file.ReadString("General", "Missing", std::string(3000, 'd')), std::string(2047, 'd'));
}

TEST_F(ProfileFileTest, MissingFileReadsAsDefaults) {
  ProfileFile file(PathOf("none.ini"));
  EXPECT_EQ(file.Path(), PathOf("none.ini"));
  EXPECT_EQ(file.ReadInteger("General", "Left", 3), 3);
  EXPECT_TRUE(file.ReadBool("General", "Source", true));
  EXPECT_EQ(file.ReadString("General", "Output", "out"), "out");
}

TEST_F(ProfileFileTest, NewFileIsAPlainProfileWithValuesAsWritten) {
  const std::string path = PathOf("new.ini");
  const std::string output = "C:\\Films\\a,b, c;d\\";
  {
    ProfileFile file(path);
    file.WriteInteger("General", "Left", -3);
    file.WriteBool("General", "Source", true);
    file.WriteString("General", "Output", output);
    file.WriteInteger("General", "ChapterFormat", -1);
    file.WriteString("General", "Name", "影片 汉化");
    std::string error;
    ASSERT_TRUE(file.Save(&error)) << error;
    EXPECT_EQ(error, "");
  }
  EXPECT_EQ(ReadText(path),
            "[General]\n"
            "Left=-3\n"
            "Source=1\n"
            "Output=" + output + "\n"
            "ChapterFormat=-1\n"
            "Name=影片 汉化\n");

  ProfileFile again(path);
  EXPECT_EQ(again.ReadInteger("General", "Left", 0), -3);
  EXPECT_TRUE(again.ReadBool("General", "Source", false));
  EXPECT_EQ(again.ReadString("General", "Output", ""), output);
  EXPECT_EQ(again.ReadInteger("General", "ChapterFormat", 0), -1);
  EXPECT_EQ(again.ReadString("General", "Name", ""), "影片 汉化");
}

TEST_F(ProfileFileTest, SaveKeepsUnknownKeysAndComments) {
  const std::string path = PathOf("kept.ini");
  WriteText(path,
            "; written by hand\n"
            "[General]\n"
            "# where the window was\n"
            "Left=10\n"
            "ScreenReader=1\n"
            "Top = 20\n"
            "[Tools]\n"
            "Extra=a,b\\c\n"
            "; the end\n");
  {
    ProfileFile file(path);
    file.WriteInteger("General", "Left", 11);
    file.WriteInteger("General", "Width", 600);
    ASSERT_TRUE(file.Save());
  }
  const std::string text = ReadText(path);
  for (const char* line : {"; written by hand\n", "# where the window was\n", "Left=11\n",
                           "ScreenReader=1\n", "Top=20\n", "[Tools]\n", "Extra=a,b\\c\n",
                           "Width=600\n", "; the end\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "in:\n" << text;
  EXPECT_EQ(text.find("Left=10"), std::string::npos);
  EXPECT_LT(text.find("# where the window was"), text.find("Left=11"));

  // A second round changes nothing that was not written.
  { ProfileFile file(path); ASSERT_TRUE(file.Save()); }
  EXPECT_EQ(ReadText(path), text);
}

TEST_F(ProfileFileTest, LineBreakEndsAWrittenString) {
  const std::string path = PathOf("break.ini");
  {
    ProfileFile file(path);
    file.WriteString("General", "Output", "first\nInjected=1");
    file.WriteString("General", "Other", "x\r\ny");
    ASSERT_TRUE(file.Save());
  }
  ProfileFile again(path);
  EXPECT_EQ(again.ReadString("General", "Output", "?"), "first");
  EXPECT_EQ(again.ReadString("General", "Other", "?"), "x");
  EXPECT_EQ(again.ReadString("General", "Injected", "absent"), "absent");
}

TEST_F(ProfileFileTest, SaveCreatesTheFolderAndKeepsPermissionsAndLinks) {
  const std::string nested = PathOf("config/vessora/vessora.ini");
  ProfileFile fresh(nested);
  fresh.WriteInteger("General", "Left", 1);
  std::string error;
  ASSERT_TRUE(fresh.Save(&error)) << error;
  EXPECT_EQ(ReadText(nested), "[General]\nLeft=1\n");

  chmod(nested.c_str(), 0640);
  const std::string link = PathOf("link.ini");
  fs::create_symlink(nested, link);
  ProfileFile viaLink(link);
  viaLink.WriteInteger("General", "Left", 2);
  ASSERT_TRUE(viaLink.Save(&error)) << error;
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadText(nested), "[General]\nLeft=2\n");
  struct stat st {};
  ASSERT_EQ(stat(nested.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// Each of these fails whoever runs the test, root included, since root
// ignores permission bits: the folder is a file or lies in /proc, or the path
// names something that is no file and must survive the attempt.
TEST_F(ProfileFileTest, FailedSaveReportsAndLeavesNothingBehind) {
  WriteText(PathOf("plain"), "not a folder");
  fs::create_directory(PathOf("folder"));
  ASSERT_EQ(mkfifo(PathOf("fifo").c_str(), 0600), 0);
  const std::string cases[] = {
      PathOf("plain/vessora.ini"),
      PathOf("plain/deeper/vessora.ini"),
      "/proc/self/vessora-test/vessora.ini",
      PathOf("folder"),
      PathOf("fifo"),
  };
  const std::vector<std::string> before = Listing();
  for (const std::string& path : cases) {
    ProfileFile file(path);
    file.WriteInteger("General", "Left", 1);
    std::string error;
    EXPECT_FALSE(file.Save(&error)) << path;
    EXPECT_NE(error, "") << path;
    EXPECT_EQ(Listing(), before) << path;
    EXPECT_EQ(ReadText(PathOf("plain")), "not a folder");
    EXPECT_TRUE(fs::is_directory(PathOf("folder")));
    EXPECT_TRUE(fs::is_fifo(PathOf("fifo")));
  }
}

// The fallback (Windows' %APPDATA% copy): read while nothing stands at the
// path, written only when the path cannot be and nothing stands there.
TEST_F(ProfileFileTest, FallbackIsReadAndWrittenOnlyWhileThePathIsFree) {
  WriteText(PathOf("plain"), "not a folder");
  const std::string fallback = PathOf("appdata/Vessora/vessora.ini");
  struct Case {
    const char* what;
    std::string path;
    std::string fallbackText;  // empty: no fallback file before the save
    std::string readLeft;      // "Left" as read
    bool saved;
    std::string savedTo;       // "" when nothing may be written
  };
  const Case cases[] = {
      {"neither exists: the path is made", PathOf("beside.ini"), "", "-", true,
       PathOf("beside.ini")},
      {"only the fallback: read there, saved at the path", PathOf("beside2.ini"),
       "[General]\nLeft=7\n", "7", true, PathOf("beside2.ini")},
      {"the path cannot be made: saved in the fallback", PathOf("plain/vessora.ini"),
       "[General]\nLeft=8\n", "8", true, fallback},
      {"the path exists but cannot be replaced: a failure", "/proc/self/status", "", "-",
       false, ""},
  };
  for (const Case& c : cases) {
    fs::remove_all(PathOf("appdata"));
    if (!c.fallbackText.empty()) {
      fs::create_directories(fs::path(fallback).parent_path());
      WriteText(fallback, c.fallbackText);
    }
    ProfileFile file(c.path, fallback);
    EXPECT_EQ(file.ReadString("General", "Left", "-"), c.readLeft) << c.what;
    EXPECT_EQ(file.Path(), c.fallbackText.empty() ? c.path : fallback) << c.what;
    file.WriteInteger("General", "Top", 3);
    std::string error;
    EXPECT_EQ(file.Save(&error), c.saved) << c.what << ": " << error;
    if (!c.savedTo.empty()) {
      EXPECT_EQ(ProfileFile(c.savedTo).ReadInteger("General", "Top", 0), 3) << c.what;
      // What was read from the fallback goes along.
      EXPECT_EQ(ProfileFile(c.savedTo).ReadString("General", "Left", "-"), c.readLeft)
          << c.what;
    }
    // The fallback is written only when the path could not be.
    const bool fallbackWritten = c.savedTo == fallback;
    EXPECT_EQ(fs::exists(fallback), fallbackWritten || !c.fallbackText.empty()) << c.what;
  }
}

// Lowers the file size limit so that writing the temporary file fails after
// it was created, whatever the user's rights; restores it on destruction.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);  // else the write kills us
    rlimit lowered = saved_;
    lowered.rlim_cur = bytes;
    ok_ = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  bool ok() const { return ok_; }

 private:
  rlimit saved_{};
  void (*previousHandler_)(int) = SIG_DFL;
  bool ok_ = false;
};

TEST_F(ProfileFileTest, WriteFailureLeavesThePreviousFileByteIdentical) {
  const std::string path = PathOf("vessora.ini");
  const std::string previous = "; mine\n[General]\nLeft=5\nScreenReader=1\n";
  WriteText(path, previous);
  const std::vector<std::string> before = Listing();

  ProfileFile file(path);
  file.WriteInteger("General", "Left", 6);
  file.WriteString("General", "Output", std::string(64 * 1024, 'x'));
  std::string error;
  {
    FileSizeLimit limit(4096);
    ASSERT_TRUE(limit.ok());
    EXPECT_FALSE(file.Save(&error));
  }
  EXPECT_NE(error, "");
  EXPECT_EQ(ReadText(path), previous);
  EXPECT_EQ(Listing(), before) << "the temporary file must be removed";

  // The same object saves once the cause is gone.
  EXPECT_TRUE(file.Save(&error)) << error;
  EXPECT_EQ(ProfileFile(path).ReadInteger("General", "Left", 0), 6);
}

}  // namespace
}  // namespace vessora
