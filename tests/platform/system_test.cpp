// What the platform layer tells about a path before a tool is run on it.

#include "vessora/platform/system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

namespace vessora::platform {
namespace {

TEST(System, KindOfPath) {
  struct Case {
    const char* path;
    PathKind kind;
  } cases[] = {
      {"/etc/hostname", PathKind::File},
      {"/", PathKind::Folder},
      {"/etc/", PathKind::Folder},
      {"/dev/null", PathKind::Other},
      {"/nonexistent/file.mkv", PathKind::Missing},
      {"", PathKind::Missing},
  };
  for (const Case& c : cases) EXPECT_EQ(KindOfPath(c.path), c.kind) << c.path;
}

TEST(System, ReadPermitted) {
  EXPECT_TRUE(ReadPermitted("/etc/hostname"));
  // Only writable, for root too: the kernel checks the mode bits of its
  // settings files whoever asks.
  EXPECT_FALSE(ReadPermitted("/proc/sys/vm/drop_caches"));
  // Other failures are not a matter of permission.
  EXPECT_TRUE(ReadPermitted("/nonexistent/file.mkv"));

  char name[] = "/tmp/vessora_perm_XXXXXX";
  const int fd = ::mkstemp(name);
  ASSERT_GE(fd, 0);
  ::close(fd);
  ::chmod(name, 0);
  // Root reads a file whatever its mode bits say.
  EXPECT_EQ(ReadPermitted(name), ::geteuid() == 0);
  std::remove(name);
}

// A full disk is told by the room left; a file system that holds no
// blocks (/proc) is never taken for a full one.
TEST(System, AvailableSpace) {
  EXPECT_GT(AvailableSpace("/tmp/"), 0);
  EXPECT_EQ(AvailableSpace("/proc/"), -1);
  EXPECT_EQ(AvailableSpace("/nonexistent/"), -1);
  EXPECT_EQ(AvailableSpace(""), -1);
  // Not a matter of permission: nothing is there.
  EXPECT_FALSE(LookUpDenied("/nonexistent/file.mkv"));
  EXPECT_FALSE(LookUpDenied("/etc/hostname"));
}

}  // namespace
}  // namespace vessora::platform
