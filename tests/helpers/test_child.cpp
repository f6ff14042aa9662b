// A tiny child program for the process and runner tests. Modes:
//   print N          write N bytes of "0123456789..." to stdout, then exit 0
//   stderr N         write N bytes to stderr first, then "done" to stdout
//   bytes HEX        write the bytes given in hex (e.g. 410d0d0a42) to stdout
//   sleep MS         sleep MS milliseconds, then exit 0
//   echo             copy stdin to stdout until end of input
//   exit CODE [TEXT] print TEXT (if any) as a line, then exit with CODE
//   ignore-term MS   ignore SIGTERM, print "ready", sleep MS
//   progress N MS    print "Progress: i%\r" for i = 0..N every MS ms, then "\n"
//   crash            print a line, then die of SIGSEGV-like abort
//   pid              print our pid and process group and sleep 60 s
// Each mode word may be repeated: "print 10 sleep 200 exit 2".

#include <signal.h>
#include <unistd.h>

#ifdef _WIN32
// The same program built for Windows: raw bytes on the standard streams
// (no LF -> CR LF), and no process groups.
#include <fcntl.h>
#include <io.h>
namespace {
void UseBinaryStreams() {
  _setmode(0, _O_BINARY);
  _setmode(1, _O_BINARY);
  _setmode(2, _O_BINARY);
}
int getpgrp() { return getpid(); }
}  // namespace
#else
namespace {
void UseBinaryStreams() {}
}  // namespace
#endif

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

void WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n <= 0) return;
    data += n;
    size -= static_cast<size_t>(n);
  }
}

void WritePattern(int fd, long count) {
  std::string chunk;
  for (int i = 0; i < 4096; ++i) chunk += static_cast<char>('0' + i % 10);
  while (count > 0) {
    size_t now = count > 4096 ? 4096 : static_cast<size_t>(count);
    WriteAll(fd, chunk.data(), now);
    count -= static_cast<long>(now);
  }
}

void Sleep(long ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

int main(int argc, char** argv) {
  UseBinaryStreams();
  for (int i = 1; i < argc; ++i) {
    std::string mode = argv[i];
    auto arg = [&](int k) { return i + k < argc ? argv[i + k] : "0"; };
    if (mode == "print") {
      WritePattern(1, std::atol(arg(1)));
      ++i;
    } else if (mode == "stderr") {
      WritePattern(2, std::atol(arg(1)));
      WriteAll(1, "done\n", 5);
      ++i;
    } else if (mode == "bytes") {
      std::string hex = arg(1), bytes;
      for (size_t k = 0; k + 1 < hex.size(); k += 2)
        bytes += static_cast<char>(std::strtol(hex.substr(k, 2).c_str(), nullptr, 16));
      WriteAll(1, bytes.data(), bytes.size());
      ++i;
    } else if (mode == "sleep") {
      Sleep(std::atol(arg(1)));
      ++i;
    } else if (mode == "echo") {
      char buffer[4096];
      ssize_t n;
      while ((n = read(0, buffer, sizeof buffer)) > 0) WriteAll(1, buffer, static_cast<size_t>(n));
    } else if (mode == "exit") {
      int code = std::atoi(arg(1));
      if (i + 2 < argc) {
        std::string line = std::string(argv[i + 2]) + "\n";
        WriteAll(1, line.data(), line.size());
      }
      return code;
    } else if (mode == "ignore-term") {
      signal(SIGTERM, SIG_IGN);
      WriteAll(1, "ready\n", 6);
      Sleep(std::atol(arg(1)));
      ++i;
    } else if (mode == "progress") {
      long n = std::atol(arg(1)), ms = std::atol(arg(2));
      for (long p = 0; p <= n; ++p) {
        std::string line = "Progress: " + std::to_string(p) + "%\r";
        WriteAll(1, line.data(), line.size());
        Sleep(ms);
      }
      WriteAll(1, "\n", 1);
      i += 2;
    } else if (mode == "crash") {
      WriteAll(1, "about to crash\n", 15);
      signal(SIGABRT, SIG_DFL);
      abort();
    } else if (mode == "pid") {
      std::string line = std::to_string(getpid()) + " " + std::to_string(getpgrp()) + "\n";
      WriteAll(1, line.data(), line.size());
      Sleep(60000);
    } else {
      std::fprintf(stderr, "test_child: unknown mode %s\n", mode.c_str());
      return 99;
    }
  }
  return 0;
}
