#pragma once

// The median wall time of a few runs of a body, for the benchmark programs
// that time whole operations (a tool run, a window's opening) rather than
// loops Google Benchmark could repeat.

#include <algorithm>
#include <chrono>
#include <vector>

namespace vessora::bench {

template <typename F>
double MedianMs(int runs, F&& body) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    body();
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace vessora::bench
