#pragma once
// The benchmark cases by name, a reporter that keeps every time, and the
// table of ratios to the baselines with the targets they are held to.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace kelmo::bench {

struct FrameCase {
  bool redGreen = false;
  bool vanishing = false;
  int width = 0, height = 0;
  std::size_t segments = 0;
  std::string name(const char* kind) const;
};

std::vector<FrameCase> FrameCases();
std::vector<std::size_t> LoadSizes();
std::string LoadName(const char* kind, std::size_t segments);

// Milliseconds of real time per iteration, by benchmark name; with
// repetitions the median.
class CollectingReporter : public benchmark::ConsoleReporter {
 public:
  CollectingReporter();
  void ReportRuns(const std::vector<Run>& runs) override;
  const std::map<std::string, double>& times() const { return times_; }

 private:
  std::map<std::string, double> times_;
};

void PrintRatioTable(const std::map<std::string, double>& ms, std::FILE* out);

}  // namespace kelmo::bench
