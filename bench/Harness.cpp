/*
 * Runs named cases round after round, keeps the wall-clock milliseconds of each run and turns them
 * into medians, ranges, ratios and verdicts; helpers for thread placement keep the runs
 * comparable. Harness::add filters and stores cases, measure fills their samples, and printTimes
 * and RatioOf read them afterwards. Sample i of one case was taken in the same round as sample i
 * of another, which RatioOf uses to pair them. The pinning helpers share the core list of
 * ProcessCpus, whose first call has to come before the caller's affinity is narrowed.
 */
#include "Harness.h"

#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "parallel/ThreadPool.h"

namespace kelmo::bench {
namespace {

// Interpolates between the two nearest sorted values. For {10, 20, 40, 80} and q = 0.25 the
// position is 0.75 and the result 17.5. v must not be empty, since size() - 1 would wrap around.
double Quantile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  const double at = q * static_cast<double>(v.size() - 1);
  const auto i = static_cast<std::size_t>(at);
  if (i + 1 >= v.size()) return v.back();
  return v[i] + (at - static_cast<double>(i)) * (v[i + 1] - v[i]);
}

// The cores the process may use, as they were at the first call: pinning
// the caller narrows its own set afterwards.
const std::vector<int>& ProcessCpus() {
  static const std::vector<int> cpus = [] {
    cpu_set_t set;
    CPU_ZERO(&set);
    std::vector<int> allowed;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
      for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &set)) allowed.push_back(c);
    // Empty if the query failed; PinCaller and PinWorkers then do nothing.
    return allowed;
  }();
  return cpus;
}

void PinThisThread(int cpu) {
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(cpu, &set);
  pthread_setaffinity_np(pthread_self(), sizeof set, &set);
}

}  // namespace

void PinCaller() {
  const std::vector<int>& cpus = ProcessCpus();
  if (!cpus.empty()) PinThisThread(cpus.front());
}

AllProcessCores::AllProcessCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  for (const int c : ProcessCpus()) CPU_SET(c, &set);
  pthread_setaffinity_np(pthread_self(), sizeof set, &set);
}

// Pins the caller to the first core instead of restoring a saved set, so the guard suits a thread
// that PinCaller had placed.
AllProcessCores::~AllProcessCores() { PinCaller(); }

// The setting holds for the whole process and is inherited by programs started meanwhile. The
// destructor clears it whatever it was before.
NoHugePages::NoHugePages() { prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0); }

NoHugePages::~NoHugePages() { prctl(PR_SET_THP_DISABLE, 0, 0, 0, 0); }

void PinWorkers(ThreadPool& pool) {
  const std::vector<int>& cpus = ProcessCpus();
  if (cpus.empty()) return;
  const std::thread::id caller = std::this_thread::get_id();
  const auto threads = static_cast<std::size_t>(pool.threads());
  // next starts at 1 because PinCaller uses the first core. With more threads than cores the
  // remainder wraps round and cores are shared.
  std::atomic<std::size_t> started{0}, next{1};
  // Each task waits until all have started, so every thread takes one.
  pool.run(threads, [&](std::size_t) {
    if (std::this_thread::get_id() != caller) PinThisThread(cpus[next++ % cpus.size()]);
    ++started;
    while (started.load() < threads) std::this_thread::yield();
  });
}

Stats StatsOf(std::vector<double> values) {
  if (values.empty()) return {};
  std::sort(values.begin(), values.end());
  return {Quantile(values, 0.5), values.front(), values.back()};
}

void Harness::add(std::string name, std::function<void()> run, std::function<void()> before) {
  // One matching filter is enough. "export/1M/png" also keeps "export/1M/png-serial", while
  // "export/1M/png$" does not.
  const bool wanted =
      filters_.empty() || std::any_of(filters_.begin(), filters_.end(), [&](const std::string& f) {
        // "name$" asks for that case alone.
        if (!f.empty() && f.back() == '$') return name == f.substr(0, f.size() - 1);
        return name.find(f) != std::string::npos;
      });
  if (wanted) cases_.push_back({std::move(name), std::move(run), std::move(before), {}});
}

void Harness::measure(int rounds) {
  using Clock = std::chrono::steady_clock;
  // One run of each case without a sample, so that first-time costs such as cold caches and page
  // faults stay out of the figures.
  for (Case& c : cases_) {
    if (c.before) c.before();
    c.run();
  }
  for (int round = 0; round < rounds; ++round) {
    // Every other round takes the cases in reverse, so that no case always
    // runs just after the same one: a case leaves the caches, the cores and
    // the scheduler's view of its threads to the next.
    for (std::size_t i = 0; i < cases_.size(); ++i) {
      Case& c = cases_[round % 2 == 0 ? i : cases_.size() - 1 - i];
      // Preparation runs before the clock starts.
      if (c.before) c.before();
      const auto start = Clock::now();
      c.run();
      c.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::fprintf(stderr, "\rround %d of %d", round + 1, rounds);
  }
  std::fprintf(stderr, "\n");
}

bool Harness::has(const std::string& name) const {
  return std::any_of(cases_.begin(), cases_.end(), [&](const Case& c) { return c.name == name; });
}

const std::vector<double>& Harness::ms(const std::string& name) const {
  for (const Case& c : cases_)
    if (c.name == name) return c.ms;
  throw std::out_of_range(name);
}

void Harness::printTimes() const {
  std::printf("%-52s %10s %10s %10s\n", "case (ms per run)", "median", "min", "max");
  for (const Case& c : cases_) {
    const Stats s = StatsOf(c.ms);
    std::printf("%-52s %10.2f %10.2f %10.2f\n", c.name.c_str(), s.median, s.min, s.max);
  }
}

Ratio RatioOf(const Harness& h, const std::string& a, const std::string& b) {
  if (!h.has(a) || !h.has(b)) return {};
  const std::vector<double>&x = h.ms(a), &y = h.ms(b);
  std::vector<double> perRound;
  // Pairing by round cancels much of what slowed both cases alike in that round.
  for (std::size_t i = 0; i < x.size() && i < y.size(); ++i) perRound.push_back(x[i] / y[i]);
  if (perRound.empty()) return {};
  // The ratio comes from the two medians but the quartiles from the paired rounds: {10, 20, 30}
  // against {5, 10, 10} gives 2 with quartiles 2 and 2.5. The first need not lie between the other
  // two.
  return {true, StatsOf(x).median / StatsOf(y).median, Quantile(perRound, 0.25), Quantile(perRound, 0.75)};
}

std::string AtMost(const Ratio& r, double limit) {
  if (!r.measured) return "not measured";
  // The quartile range must lie wholly on one side for a verdict: 0.9 to 1.1 against a limit of 1
  // stays undecided.
  if (r.high <= limit) return "MET";
  if (r.low > limit) return "NOT MET";
  return "undecided (spread)";
}

std::string AtLeast(const Ratio& r, double limit) {
  if (!r.measured) return "not measured";
  if (r.low >= limit) return "MET";
  if (r.high < limit) return "NOT MET";
  return "undecided (spread)";
}

std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string a, b, c;
  in >> a >> b >> c;
  return a + " " + b + " " + c;
}

RoundsAndFilters ParseRoundsAndFilters(int argc, char** argv) {
  RoundsAndFilters parsed;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--rounds" && i + 1 < argc) {
      // Takes the next argument as the value. atoi returns 0 for text that is no number, and
      // anything below 5 is raised to 5 rounds.
      parsed.rounds = std::max(5, std::atoi(argv[++i]));
    } else {
      parsed.filters.push_back(arg);
    }
  }
  return parsed;
}

}  // namespace kelmo::bench
