#include "vessora/platform/version.h"

#include <gtest/gtest.h>

#include "vessora/platform/system.h"

namespace vessora::platform {
namespace {

TEST(Version, PacksAndFormatsFourParts) {
  EXPECT_EQ(PackVersion(5, 2, 0, 0), 0x05020000u);
  EXPECT_EQ(FormatVersion(PackVersion(3, 1, 0, 0)), "3.1.0.0");
  EXPECT_EQ(FormatVersion(0), "0.0.0.0");
  // A part above 255 carries into the byte above it.
  EXPECT_EQ(PackVersion(0, 0, 1, 256), 0x00000200u);
  EXPECT_EQ(FormatVersion(PackVersion(0, 0, 1, 256)), "0.0.2.0");
}

TEST(Version, ReadsTheToolVersionFromItsFirstLine) {
  struct Case {
    const char* text;
    std::uint32_t expected;
  } cases[] = {
      {"mkvextract v74.0.0 ('You Oughta Know') 64-bit\nmore", PackVersion(74, 0, 0, 0)},
      {"mkvextract v5.2.1 ('x')\r\n", PackVersion(5, 2, 1, 0)},
      {"mkvextract v9.0.0.3", PackVersion(9, 0, 0, 3)},
      {"mkvextract v20", PackVersion(20, 0, 0, 0)},
      {"", 0},
      {"no version here\nmkvextract v74.0.0", 0},
      {"mkvextract version", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseToolVersion(c.text), c.expected) << c.text;
}

TEST(Version, FileVersionNumberOfMissingOrForeignFilesIsZero) {
  EXPECT_EQ(FileVersionNumber("/nonexistent/mkvextract"), 0u);
  EXPECT_EQ(FileVersionNumber("/etc/hostname"), 0u);  // not executable
  EXPECT_EQ(FileVersionNumber("/tmp"), 0u);           // a folder
}

}  // namespace
}  // namespace vessora::platform
