// The load tool's measuring: requests run back to back and timed, then summed up as rate, p50 and p99.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace gridfall::load {

struct Phase {
  std::vector<double> latencies;  // milliseconds
  long errors = 0;
};

struct Figures {
  double perSecond = 0, p50 = 0, p99 = 0;
  long count = 0, errors = 0;
};

inline Figures Summarise(std::vector<Phase>& phases, double seconds) {
  std::vector<double> all;
  Figures figures;
  for (auto& phase : phases) {
    all.insert(all.end(), phase.latencies.begin(), phase.latencies.end());
    figures.errors += phase.errors;
  }
  std::sort(all.begin(), all.end());
  figures.count = static_cast<long>(all.size());
  figures.perSecond = static_cast<double>(all.size()) / seconds;
  if (!all.empty()) {
    figures.p50 = all[all.size() / 2];
    figures.p99 = all[std::min(all.size() - 1, all.size() * 99 / 100)];
  }
  return figures;
}

// Runs `request` back to back until the time is up, timing each one.
template <typename Request>
void Drive(Phase& phase, double seconds, Request request) {
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  for (long i = 0; Clock::now() < end; ++i) {
    const auto start = Clock::now();
    const bool ok = request(i);
    const double took = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (ok) {
      phase.latencies.push_back(took);
    } else {
      ++phase.errors;
    }
  }
}

// One row of figures; `width` is the label column's.
inline void Print(const std::string& label, int width, const char* operation, const Figures& figures) {
  std::printf("%-*s %-14s %9ld %11.0f %9.2f %9.2f %7ld\n", width, label.c_str(), operation, figures.count,
              figures.perSecond, figures.p50, figures.p99, figures.errors);
}

}  // namespace gridfall::load
