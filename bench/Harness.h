#pragma once
// Timing without a framework: every case runs once per round, the rounds
// interleave all cases (in reverse order every other round), so a busy spell
// of the machine hits all of them alike. Verdicts come from the per-round ratios, and say when their spread
// leaves the answer open.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace kelmo {
class ThreadPool;
}

namespace kelmo::bench {

struct Stats {
  double median = 0, min = 0, max = 0;
};
Stats StatsOf(std::vector<double> values);

class Harness {
 public:
  // Cases whose name contains none of filters are left out (no filter: all).
  explicit Harness(std::vector<std::string> filters) : filters_(std::move(filters)) {}
  // before, when given, runs untimed ahead of every run (to give back what
  // the previous run left, say).
  void add(std::string name, std::function<void()> run, std::function<void()> before = {});
  // One untimed warm-up run each, then rounds of one timed run of every case.
  void measure(int rounds);

  bool has(const std::string& name) const;
  const std::vector<double>& ms(const std::string& name) const;  // one per round
  Stats stats(const std::string& name) const { return StatsOf(ms(name)); }
  void printTimes() const;

 private:
  struct Case {
    std::string name;
    std::function<void()> run, before;
    std::vector<double> ms;
  };
  std::vector<std::string> filters_;
  std::vector<Case> cases_;
};

// The ratio a / b of two cases, per round and as the ratio of medians.
struct Ratio {
  bool measured = false;
  double ofMedians = 0, low = 0, high = 0;  // low/high: lower and upper quartile of the per-round ratios
};
Ratio RatioOf(const Harness& h, const std::string& a, const std::string& b);

// Every thread of a benchmark on a core of its own: the caller on the first
// core the process may use, the pool's workers on the next ones. Left to the
// scheduler, a thread shares a core with whatever else runs on the machine
// and moves between cores, leaving its cache behind.
void PinCaller();
void PinWorkers(ThreadPool& pool);

// While it lives, the calling thread may run on every core the process may
// use, and so may the threads and processes it starts meanwhile (they take
// their creator's cores): an export's own threads, the video encoder's and
// the ffmpeg program's, which the benchmark cannot pin one by one and which
// would otherwise all share the caller's one core. Pinned again at the end.
class AllProcessCores {
 public:
  AllProcessCores();
  ~AllProcessCores();
  AllProcessCores(const AllProcessCores&) = delete;
  AllProcessCores& operator=(const AllProcessCores&) = delete;
};

// A scope in which the process gets no transparent huge pages, nor does a
// program it starts meanwhile. The video encoder asks for huge pages for its
// big buffers; on this class of virtual machine a fault on one now and then
// costs several times the kernel time (the same number of faults, four to
// five times the system time), so an export took 0.012 or 0.05 s a frame at
// random. The export cases, the ffmpeg program of the pipeline included,
// run without them, so both sides meet the same memory.
class NoHugePages {
 public:
  NoHugePages();
  ~NoHugePages();
  NoHugePages(const NoHugePages&) = delete;
  NoHugePages& operator=(const NoHugePages&) = delete;
};

// The machine's 1, 5 and 15 minute load averages, as the kernel prints them.
std::string LoadAverage();

// The command line of a benchmark driver: "--rounds N" (at least 5) and
// case-name filters.
struct RoundsAndFilters {
  int rounds = 7;
  std::vector<std::string> filters;
};
RoundsAndFilters ParseRoundsAndFilters(int argc, char** argv);

// "MET" when the upper quartile of the per-round ratios is at or below limit,
// "NOT MET" when the lower quartile is above it, otherwise undecided.
std::string AtMost(const Ratio& r, double limit);
// The same for a ratio that must reach at least limit.
std::string AtLeast(const Ratio& r, double limit);

}  // namespace kelmo::bench
