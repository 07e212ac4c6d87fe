/*
 * Builds the names of the frame and loading cases, gathers one time per name as the benchmark
 * library reports its runs, and turns the gathered times into tables, linearity figures and target
 * verdicts. The name strings are the only link between these steps: a benchmark must be registered
 * under exactly the string the table later looks up. A name without a time reads as NaN, which
 * passes through every sum and ratio built on it and ends as "not measured" in a verdict. The
 * table therefore has to be printed after the runs have been reported.
 */
#include "RatioTable.h"

#include <unistd.h>

#include <cmath>

namespace kelmo::bench {
namespace {

// The linearity checks and the targets spell out 1'000'000 and 1920x1080 themselves. Both must
// stay in these lists, or those lookups find no time.
constexpr std::size_t kSizes[] = {10'000, 100'000, 1'000'000};
constexpr struct { int w, h; } kSurfaces[] = {{640, 480}, {1920, 1080}};

// Only exact multiples are shortened: 1'000'000 gives "1M", 10'000 gives "10k", 1'500'000 gives
// "1500k", 1'234 stays "1234" and 0 stays "0".
std::string CountLabel(std::size_t n) {
  if (n >= 1'000'000 && n % 1'000'000 == 0) return std::to_string(n / 1'000'000) + "M";
  if (n >= 1'000 && n % 1'000 == 0) return std::to_string(n / 1'000) + "k";
  return std::to_string(n);
}

std::string Strip(std::string name, const std::string& suffix) {
  if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
    name.resize(name.size() - suffix.size());
  return name;
}

// The return after the switch is reached only by a value outside the four enumerators, and passes
// t on unscaled.
double ToMs(double t, benchmark::TimeUnit unit) {
  switch (unit) {
    case benchmark::kNanosecond:
      return t * 1e-6;
    case benchmark::kMicrosecond:
      return t * 1e-3;
    case benchmark::kMillisecond:
      return t;
    case benchmark::kSecond:
      return t * 1e3;
  }
  return t;
}

// NaN: the filter left out a benchmark the target needs.
const char* Verdict(double value, bool ok) {
  // Tested before ok, because a comparison with NaN is false and would otherwise print "NOT MET"
  // for something that never ran.
  if (std::isnan(value)) return "not measured";
  return ok ? "MET" : "NOT MET";
}

}  // namespace

// A red-green case of 1'000'000 segments at 1920x1080 gives "frame/redgreen/1920x1080/1M" for kind
// "frame". An empty kind leaves a leading slash, which the table cuts off with substr(1).
std::string FrameCase::name(const char* kind) const {
  return std::string(kind) + "/" + (redGreen ? "redgreen" : "flat") + (vanishing ? "-vanishing" : "") + "/" +
         std::to_string(width) + "x" + std::to_string(height) + "/" + CountLabel(segments);
}

// Two surfaces times two colour modes times four sizes (empty included) make 16 cases; the two
// vanishing ones bring the list to 18.
std::vector<FrameCase> FrameCases() {
  std::vector<FrameCase> out;
  for (const auto& s : kSurfaces)
    for (const bool rg : {false, true}) {
      // The frame without segments gives the fixed cost that the linearity check subtracts.
      out.push_back(FrameCase{rg, false, s.w, s.h, 0});
      for (const std::size_t n : kSizes) out.push_back(FrameCase{rg, false, s.w, s.h, n});
    }
  out.push_back(FrameCase{false, true, 1920, 1080, 1'000'000});
  out.push_back(FrameCase{true, true, 1920, 1080, 1'000'000});
  return out;
}

std::vector<std::size_t> LoadSizes() { return {std::begin(kSizes), std::end(kSizes)}; }

std::string LoadName(const char* kind, std::size_t segments) {
  return std::string("load/") + kind + "/" + CountLabel(segments);
}

// Colour only on a terminal, so piped tables stay plain text.
CollectingReporter::CollectingReporter()
    : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

void CollectingReporter::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    // A failed run stores nothing, so its name stays absent and reads as NaN later.
    if (run.error_occurred) continue;
    std::string name = Strip(run.benchmark_name(), "/real_time");
    const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
    // Aggregates other than the median, such as mean and standard deviation, would otherwise
    // overwrite the time under their own names.
    if (run.run_type == Run::RT_Aggregate && !median) continue;
    // The aggregate's suffix comes last, so it goes first: "x/real_time_median" becomes
    // "x/real_time", then "x", the name the plain runs use.
    if (median) name = Strip(Strip(run.benchmark_name(), "_median"), "/real_time");
    // The first plain run is kept as a stand-by, and a median replaces whatever is there.
    if (median || !times_.count(name)) times_[name] = ToMs(run.GetAdjustedRealTime(), run.time_unit);
  }
  ConsoleReporter::ReportRuns(runs);
}

void PrintRatioTable(const std::map<std::string, double>& ms, std::FILE* out) {
  const auto get = [&](const std::string& name) {
    const auto it = ms.find(name);
    return it == ms.end() ? NAN : it->second;
  };
  std::fprintf(out, "\nFrames (ms per frame; ratio = renderer / baseline, speed-up = baseline / renderer)\n");
  std::fprintf(out, "%-26s %9s %9s %7s %10s %8s %12s %8s\n", "case", "renderer", "bresenham", "ratio",
               "qpainter", "speedup", "qpaint-clip", "speedup");
  for (const FrameCase& c : FrameCases()) {
    if (c.vanishing || c.segments == 0) continue;
    const double r = get(c.name("frame")), b = get(c.name("bresenham"));
    const double q = get(c.name("qpainter")), qc = get(c.name("qpainter-clip"));
    std::fprintf(out, "%-26s %9.2f %9.2f %7.3f %10.1f %8.1f %12.1f %8.1f\n", c.name("").substr(1).c_str(), r,
                 b, r / b, q, q / r, qc, qc / r);
  }
  for (const FrameCase& c : FrameCases())
    if (c.vanishing)
      std::fprintf(out, "%-26s %9.2f  (parallel: %.2f)\n", c.name("").substr(1).c_str(), get(c.name("frame")),
                   get(FrameCase{c.redGreen, false, c.width, c.height, c.segments}.name("frame")));

  std::fprintf(out,
               "\nLinearity: frame time less the empty frame, ns per drawn segment (deviation from 1M)\n");
  bool linear = true;
  double linearProbe = 0;  // NaN when a size is missing
  for (const auto& s : kSurfaces)
    for (const bool rg : {false, true}) {
      const FrameCase empty{rg, false, s.w, s.h, 0};
      // Milliseconds times 1e6 are nanoseconds, and red-green draws each segment twice. A
      // red-green frame of 5.0 ms with an empty one of 0.2 ms at 1M segments gives 4.8e6 / 2e6 =
      // 2.4 ns.
      const auto net = [&](std::size_t n) {
        return (get(FrameCase{rg, false, s.w, s.h, n}.name("frame")) - get(empty.name("frame"))) * 1e6 /
               (static_cast<double>(n) * (rg ? 2 : 1));
      };
      const double ref = net(1'000'000);
      std::fprintf(out,
                   "%-26s empty %.3f ms:", empty.name("").substr(1, empty.name("").rfind('/') - 1).c_str(),
                   get(empty.name("frame")));
      for (const std::size_t n : kSizes) {
        const double dev = net(n) / ref - 1;
        if (n != 1'000'000) linear = linear && std::fabs(dev) <= 0.25;
        // Only whether the sum is NaN matters. The flag alone can't tell a missing size from a
        // deviation that is too large.
        linearProbe += dev;
        std::fprintf(out, "  %s %.2f (%+.0f%%)", CountLabel(n).c_str(), net(n), dev * 100);
      }
      std::fprintf(out, "\n");
    }

  // LoadSizes() has no 0, so the empty file needs a benchmark of its own under "load/model/0".
  const double emptyLoad = get(LoadName("model", 0));
  std::fprintf(out,
               "\nModel loading (ms; ns per point less the empty file's %.3f ms; ratio = model reader / "
               "baseline)\n",
               emptyLoad);
  std::fprintf(out, "%-6s %9s %8s %11s %7s %9s %7s\n", "size", "reader", "ns/pt", "from_chars", "ratio",
               "ifstream", "ratio");
  const double loadRef = (get(LoadName("model", 1'000'000)) - emptyLoad) / 1e6;
  bool loadLinear = true;
  double loadProbe = 0;
  for (const std::size_t n : kSizes) {
    const double m = get(LoadName("model", n)), f = get(LoadName("from_chars", n)),
                 i = get(LoadName("ifstream", n));
    const double perPoint = (m - emptyLoad) / static_cast<double>(n);
    if (n != 1'000'000) loadLinear = loadLinear && std::fabs(perPoint / loadRef - 1) <= 0.25;
    // Gathers NaN for the loading verdict, as linearProbe does for the frames.
    loadProbe += perPoint / loadRef;
    std::fprintf(out, "%-6s %9.2f %8.1f %11.2f %7.2f %9.2f %7.2f\n", CountLabel(n).c_str(), m, perPoint * 1e6,
                 f, m / f, i, m / i);
  }

  // These literals have to match what FrameCase::name() builds, label "1M" included.
  const double rg = get("frame/redgreen/1920x1080/1M"), flat = get("frame/flat/1920x1080/1M");
  const double rgRatio = rg / get("bresenham/redgreen/1920x1080/1M");
  const double flatRatio = flat / get("bresenham/flat/1920x1080/1M");
  const double rgSpeedup = get("qpainter/redgreen/1920x1080/1M") / rg;
  std::fprintf(out, "\nTargets\n");
  std::fprintf(out, "  red-green 1M at 1920x1080 <= 1.1x Bresenham (copy + OR): %.3fx  %s\n", rgRatio,
               Verdict(rgRatio, rgRatio <= 1.1));
  std::fprintf(out, "  red-green 1M at 1920x1080 >= 12x faster than QPainter: %.1fx  %s\n", rgSpeedup,
               Verdict(rgSpeedup, rgSpeedup >= 12));
  std::fprintf(out, "  flat 1M at 1920x1080 <= 1.1x Bresenham copy: %.3fx  %s\n", flatRatio,
               Verdict(flatRatio, flatRatio <= 1.1));
  std::fprintf(out, "  frames linear in size within 25%%: %s\n", Verdict(linearProbe, linear));
  std::fprintf(out, "  loading linear in size within 25%%: %s\n", Verdict(loadProbe, loadLinear));
}

}  // namespace kelmo::bench
