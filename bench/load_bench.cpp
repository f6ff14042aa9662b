// LoadFromFile (mkvinfo's report, checked against mkvmerge's identification
// run side by side) against the mkvinfo and the mkvmerge run alone, median
// of RUNS each: with both run at once, opening takes about as long as the
// slower of the two.
//
//   vessora_bench_load RUNS FILE...

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "median.h"
#include "vessora/model/extractor.h"
#include "vessora/platform/process.h"

using vessora::bench::MedianMs;

int main(int argc, char* argv[]) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s RUNS FILE...\n", argv[0]);
    return 2;
  }
  const int runs = std::max(1, std::atoi(argv[1]));
  vessora::TMkvExtractor extractor;
  for (int i = 2; i < argc; ++i) {
    const std::string file = argv[i];
    bool loaded = true;
    const double load = MedianMs(runs, [&] { loaded = extractor.LoadFromFile(file) && loaded; });
    const std::string infoCommand = extractor.InfoCommandLine(file);
    const double info =
        MedianMs(runs, [&] { vessora::platform::ExecuteAndCapture(infoCommand); });
    const std::string identifyCommand = extractor.IdentifyCommandLine(file);
    const double identify =
        MedianMs(runs, [&] { vessora::platform::ExecuteAndCapture(identifyCommand); });
    std::printf("%s: LoadFromFile %.1f ms; alone: mkvinfo %.1f ms, mkvmerge -J %.1f ms%s\n",
                file.c_str(), load, info, identify, loaded ? "" : " (did not load)");
  }
  return 0;
}
