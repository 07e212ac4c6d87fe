// Start-up as a user sees it: the real program started on an X server,
// timed from just before its spawn until its main window's first pixels are
// on the screen, read back from the server as any other client reads them.
//   kelmo_bench_first_pixels [--rounds N]      (DISPLAY: an X server, e.g. Xvfb)
// The program is the built viewer itself; the bundled start has no argument
// and reads Kelmo.dat from its folder, the 1M start names a generated model.
// Settings and the recent list live in a scratch folder. The poller keeps a
// core of its own; the viewer gets the others.
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "BenchModel.h"
#include "Harness.h"

// After every Qt header: Xlib defines names (Status, Bool) Qt uses.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace kelmo::bench {
namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::set<Window> TopLevels(Display* display) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  std::set<Window> out;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0) {
    out.insert(children, children + count);
    XFree(children);
  }
  return out;
}

// The root's pixels in three rows of a window's rectangle differ from what
// the screen showed before the program started.
class Screen {
 public:
  explicit Screen(Display* display) : display_(display) {
    const Window root = DefaultRootWindow(display);
    XWindowAttributes a{};
    XGetWindowAttributes(display, root, &a);
    width_ = a.width;
    height_ = a.height;
    before_ = XGetImage(display, root, 0, 0, static_cast<unsigned>(width_), static_cast<unsigned>(height_),
                        AllPlanes, ZPixmap);
  }
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;
  ~Screen() {
    if (before_ != nullptr) XDestroyImage(before_);
  }
  bool ok() const { return before_ != nullptr; }

  bool changedIn(int x, int y, int w, int h) const {
    x = std::max(x, 0), y = std::max(y, 0);
    w = std::min(w, width_ - x), h = std::min(h, height_ - y);
    if (w <= 0 || h <= 0) return false;
    for (const int row : {y + h / 4, y + h / 2, y + 3 * h / 4}) {
      XImage* now = XGetImage(display_, DefaultRootWindow(display_), x, row, static_cast<unsigned>(w), 1,
                              AllPlanes, ZPixmap);
      if (now == nullptr) continue;
      bool changed = false;
      for (int i = 0; i < w && !changed; ++i)
        changed = XGetPixel(now, i, 0) != XGetPixel(before_, x + i, row);
      XDestroyImage(now);
      if (changed) return true;
    }
    return false;
  }

 private:
  Display* display_;
  int width_ = 0, height_ = 0;
  XImage* before_ = nullptr;
};

std::vector<int> Cpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  std::vector<int> cpus;
  if (sched_getaffinity(0, sizeof set, &set) == 0)
    for (int c = 0; c < CPU_SETSIZE; ++c)
      if (CPU_ISSET(c, &set)) cpus.push_back(c);
  return cpus;
}

void UseCpus(const std::vector<int>& cpus) {
  cpu_set_t set;
  CPU_ZERO(&set);
  for (const int c : cpus) CPU_SET(c, &set);
  sched_setaffinity(0, sizeof set, &set);
}

struct Start {
  std::string program, folder, model;
  std::vector<int> viewerCpus, pollerCpu;
};

// One start: ms from the spawn to the first changed pixels of a window the
// program mapped, or a negative value when none came within 20 s.
double StartOnce(Display* display, const Start& s) {
  const std::set<Window> before = TopLevels(display);
  const Screen screen(display);
  if (!screen.ok()) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, s.folder.c_str());
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args = {const_cast<char*>(s.program.c_str())};
  if (!s.model.empty()) args.push_back(const_cast<char*>(s.model.c_str()));
  args.push_back(nullptr);
  UseCpus(s.viewerCpus);  // the child inherits this set
  const Clock::time_point spawned = Clock::now();
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, s.program.c_str(), &actions, nullptr, args.data(), environ);
  UseCpus(s.pollerCpu);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return -1;
  double shown = -1;
  while (MsSince(spawned) < 20'000) {
    for (const Window w : TopLevels(display)) {
      if (before.count(w) != 0) continue;
      XWindowAttributes a{};
      if (XGetWindowAttributes(display, w, &a) == 0 || a.map_state != IsViewable) continue;
      if (screen.changedIn(a.x, a.y, a.width, a.height)) shown = MsSince(spawned);
    }
    if (shown >= 0) break;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  // The server drops the program's windows once it has gone.
  while (TopLevels(display).size() > before.size() && MsSince(spawned) < 30'000)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return shown;
}

double Quartile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  const double at = q * static_cast<double>(v.size() - 1);
  const auto i = static_cast<std::size_t>(at);
  if (i + 1 >= v.size()) return v.back();
  return v[i] + (at - static_cast<double>(i)) * (v[i + 1] - v[i]);
}

}  // namespace
}  // namespace kelmo::bench

int main(int argc, char** argv) {
  using namespace kelmo::bench;
  const RoundsAndFilters args = ParseRoundsAndFilters(argc, argv);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "no X server (DISPLAY)\n");
    return 1;
  }
  const std::vector<int> cpus = Cpus();
  if (cpus.size() < 2) {
    std::fprintf(stderr, "needs two cores: one for the viewer, one for the poller\n");
    return 1;
  }
  std::string name = "kelmo-first-pixels-";
  name += std::to_string(getpid());
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / name;
  std::filesystem::create_directories(folder / "runtime");
  std::filesystem::permissions(folder / "runtime", std::filesystem::perms::owner_all);
  setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
  setenv("XDG_STATE_HOME", (folder / "state").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (folder / "runtime").c_str(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  std::filesystem::copy_file(KELMO_SOURCE_DIR "/data/Kelmo.dat", folder / "Kelmo.dat");
  const std::string big = (folder / "1M.dat").string();
  std::ofstream(big, std::ios::binary) << kelmo::bench::ModelText(GenerateModel(1'000'000));

  Start base{KELMO_VIEWER, folder.string(), "", {cpus.begin() + 1, cpus.end()}, {cpus.front()}};
  std::printf(
      "The real viewer on the X server %s (screen %dx%d), spawn to its main window's first pixels read back "
      "from the server; viewer on %zu cores, poller on one; %d rounds; load average at start %s\n",
      DisplayString(display), DisplayWidth(display, DefaultScreen(display)),
      DisplayHeight(display, DefaultScreen(display)), base.viewerCpus.size(), args.rounds,
      LoadAverage().c_str());
  Harness h(args.filters);
  bool failed = false;
  struct Case {
    std::string name, model;
    double targetMs;
  };
  const std::vector<Case> cases = {{"first-pixels/bundled", "", 100}, {"first-pixels/1M", big, 120}};
  std::vector<std::vector<double>> times(cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    Start s = base;
    s.model = cases[i].model;
    h.add(cases[i].name, [&, s, i] {
      const double ms = StartOnce(display, s);
      if (ms < 0) failed = true;
      times[i].push_back(ms);
    });
  }
  h.measure(args.rounds);
  std::filesystem::remove_all(folder);
  if (failed) {
    std::fprintf(stderr, "a start showed no pixels\n");
    return 1;
  }
  std::printf("\nms from spawn to first pixels: median [lower-upper quartile] (min-max)\n");
  for (std::size_t i = 0; i < cases.size(); ++i) {
    if (!h.has(cases[i].name)) continue;
    // The harness's untimed warm-up start is the first entry.
    const std::vector<double> v(times[i].begin() + 1, times[i].end());
    const double median = Quartile(v, 0.5), low = Quartile(v, 0.25), high = Quartile(v, 0.75);
    Ratio r;
    r.measured = true;
    r.ofMedians = median / cases[i].targetMs;
    r.low = low / cases[i].targetMs;
    r.high = high / cases[i].targetMs;
    std::printf("  %-22s %7.1f [%.1f-%.1f] (%.1f-%.1f)  target <= %.0f: %s\n", cases[i].name.c_str(), median,
                low, high, *std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()),
                cases[i].targetMs, AtMost(r, 1.0).c_str());
  }
  std::printf("\nLoad average at the end: %s\n", LoadAverage().c_str());
  XCloseDisplay(display);
  return 0;
}
