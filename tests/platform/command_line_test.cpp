#include "vessora/platform/command_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <string>
#include <vector>

#include "vessora/platform/process.h"
#include "vessora/platform/system.h"

namespace vessora::platform {
namespace {

// Names a hostile or merely unlucky file could carry.
const std::vector<std::string> kNastyNames = {
    "plain.mkv",
    "with blanks  inside.mkv",
    "",
    "quote\"inside.mkv",
    "single'quote.mkv",
    "back\\slash.mkv",
    "dollar$HOME.mkv",
    "$(rm -rf ~).mkv",
    "`id`.mkv",
    "bang!history.mkv",
    "new\nline.mkv",
    "tab\there.mkv",
    "cr\rreturn.mkv",
    "bell\a\x1b[31mred.mkv",
    "-looks-like-an-option.mkv",
    "semi;colon&amp|pipe>redir<in.mkv",
    "glob*?[a].mkv",
    "~tilde.mkv",
    "中文 文件名.mkv",
    "'\"'\"mixed'\"",
    "trailing backslash\\",
    "equals=sign=twice.mkv",
    "hex\\x41 not an escape.mkv",
};

TEST(CommandLine, QuoteThenSplitGivesBackEveryName) {
  for (const std::string& name : kNastyNames) {
    bool ok = false;
    std::vector<std::string> words = SplitCommandLine(QuoteArgument(name), &ok);
    EXPECT_TRUE(ok) << QuoteArgument(name);
    ASSERT_EQ(words.size(), 1u) << QuoteArgument(name);
    EXPECT_EQ(words[0], name) << QuoteArgument(name);
  }
}

TEST(CommandLine, QuotedPiecesJoinWithTheirPrefix) {
  // Track items are written as ID:"path"; the prefix and the quoted path must
  // come back as one word for every kind of quoting.
  for (const std::string& name : kNastyNames) {
    std::string line = "\"/usr/bin/tool\" tracks 3:" + QuoteArgument(name) + " x";
    std::vector<std::string> words = SplitCommandLine(line);
    ASSERT_EQ(words.size(), 4u) << line;
    EXPECT_EQ(words[2], "3:" + name);
    EXPECT_EQ(words[3], "x");
  }
}

TEST(CommandLine, PathsWithOnlyBlanksKeepThePlainDoubleQuotedLook) {
  EXPECT_EQ(QuoteArgument("/home/me/My Movies/a b.mkv"), "\"/home/me/My Movies/a b.mkv\"");
  EXPECT_EQ(QuoteArgument("中文.mkv"), "\"中文.mkv\"");
  EXPECT_EQ(QuoteArgument("it's.mkv"), "\"it's.mkv\"");
}

TEST(CommandLine, SplitsShellStyleLines) {
  struct Case {
    const char* line;
    std::vector<std::string> words;
  } cases[] = {
      {"", {}},
      {"   \t ", {}},
      {"a b  c", {"a", "b", "c"}},
      {"\"a b\" c", {"a b", "c"}},
      {"\"\"", {""}},
      {"x\"y z\"w", {"xy zw"}},
      {"'a\"b' \"c'd\"", {"a\"b", "c'd"}},
      {"a\\ b", {"a b"}},
      {"\"a\\\"b\\\\c\\d\"", {"a\"b\\c\\d"}},
      {"$'a'", {"$a"}},
      {"'multi\nline'", {"multi\nline"}},
      {"$HOME", {"$HOME"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.words) << c.line;
}

TEST(CommandLine, ReportsAnUnterminatedQuote) {
  for (const char* line : {"\"open", "'open", "a \"b c"}) {
    bool ok = true;
    SplitCommandLine(line, &ok);
    EXPECT_FALSE(ok) << line;
  }
}

// A copied command line must paste into a POSIX shell and give the same
// words: let /bin/sh print each word of the quoted name between markers.
TEST(CommandLine, AShellReadsTheSameWords) {
  for (const std::string& name : kNastyNames) {
    std::string script = "printf '<%s>' " + QuoteArgument(name);
    CaptureResult run = ExecuteAndCapture("/bin/sh -c " + QuoteArgument(script));
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.output, "<" + name + ">") << QuoteArgument(name);
  }
}

// "x/.." is tidied away only where x is no symbolic link: removing it
// blindly would name another file.
TEST(AbsolutePath, TidiesDotsOnlyWhereTheFileStaysTheSame) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("vessora-abs-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "real" / "deep");
  fs::create_directory_symlink(root / "real" / "deep", root / "link");
  std::ofstream(root / "real" / "x.mkv") << "x";
  std::ofstream(root / "x.mkv") << "decoy";
  const std::string r = root.string();
  EXPECT_EQ(AbsolutePath(r + "/real/./deep/../x.mkv"), r + "/real/x.mkv");
  EXPECT_EQ(AbsolutePath(r + "/link/../x.mkv"), r + "/link/../x.mkv");
  EXPECT_EQ(AbsolutePath(""), "");
  fs::current_path(root);
  EXPECT_EQ(AbsolutePath("x.mkv"), r + "/x.mkv");
  fs::current_path("/");
  fs::remove_all(root);
}

}  // namespace
}  // namespace vessora::platform
