// Turning by hand, measured in the real window: a recorded 120-event drag
// (press, 118 moves, release) replayed on the view page's picture at
// 1920 x 1080, in every display mode, with the bundled model and with a 1M
// segment model. Every event is delivered as the window system delivers it
// and followed by one turn of the event loop, which draws the coalesced
// picture and puts it on the (offscreen) screen.
//   kelmo_bench_drag [--rounds N] [FILTER...]
// Reports pictures per second per replay and the time from each event to
// its picture on screen (median and 95th percentile over every round).
// The thread count is the renderer's own pool (one per core); run under
// `taskset -c 0-7` to see 8 cores.
#include <sched.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>

#include "BenchModel.h"
#include "Harness.h"
#include "app/Application.h"
#include "app/Frmdelay.h"
#include "app/Kelmo1.h"
#include "app/RadioGroup.h"
#include "app/info1.h"
#include "model/ModelFile.h"
#include "parallel/ThreadPool.h"
#include "platform/ScriptedHost.h"

namespace kelmo::bench {
namespace {

constexpr int kWidth = 1920, kHeight = 1080;

// The drag as recorded: pointer positions relative to the press point, one
// per event, from a left-button drag that speeds up, sweeps right and a
// little down, and slows to a stop, as a hand does; the release is at the
// last position.
std::vector<QPoint> RecordedDrag() {
  std::vector<QPoint> path;
  path.reserve(119);
  for (int i = 0; i <= 118; ++i) {
    const double t = i / 118.0;
    const double eased = t * t * (3 - 2 * t);  // slow start and stop
    const double x = 760 * eased + 6 * std::sin(t * 19);
    const double y = 140 * eased * eased + 9 * std::sin(t * 7) - 4 * t;
    path.emplace_back(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
  }
  return path;
}

struct Mode {
  std::string name;
  int dim, brille, persp;
};

const Mode kModes[] = {
    {"flat", 0, 1, 1},    {"prism", 1, 0, 1},          {"redgreen", 1, 1, 1},
    {"redblue", 1, 2, 1}, {"flat-vanishing", 0, 1, 0}, {"redgreen-vanishing", 1, 1, 0},
};

double Seconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// One window on one model, its picture exactly 1920 x 1080.
class DragRig {
 public:
  DragRig(const QString& folder, const QString& model) {
    QDir::setCurrent(folder);
    host_.settingsPath = QDir(folder).filePath(QStringLiteral("Kelmo.ini"));
    host_.display = QSize(kWidth, kHeight);
    host_.realClock = true;
    windows_ = createKelmoWindows(host_, model);
    THauptformular& w = *windows_.main;
    w.show();
    QApplication::processEvents();
    w.Register->setCurrentIndex(1);
    const QSize panel = w.viewing().Panel1()->contentsRect().size();
    w.resize(w.size() + QSize(kWidth - panel.width(), kHeight - panel.height()));
    QApplication::processEvents();
    ok_ = w.viewing().Panel1()->contentsRect().size() == QSize(kWidth, kHeight);
    w.renderObserver = [this](QWidget*, const Pose&) { ++pictures_; };
  }

  bool ok() const { return ok_; }
  THauptformular& window() { return *windows_.main; }

  void setHiddenLines(bool on) { window().menus().MenuHiddenLines()->setChecked(on); }
  void setMode(const Mode& m) {
    THauptformular& w = window();
    w.adjustments().RadioGrpDim()->setItemIndex(m.dim);
    w.adjustments().RadioGrpBrille()->setItemIndex(m.brille);
    w.adjustments().RadioGrpPersp()->setItemIndex(m.persp);
  }

  // One replay; appends the time from every event to its picture on screen.
  void replay(const std::vector<QPoint>& path, std::vector<double>& latencyMs) {
    THauptformular& w = window();
    w.adjustments().Gieren()->setValue(140);
    w.adjustments().Stampfen()->setValue(-10);
    w.adjustments().Rollen()->setValue(0);
    QLabel* picture = w.viewing().Panel1();
    const QPoint from(300, 400);
    send(picture, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    QApplication::processEvents();
    for (std::size_t i = 1; i < path.size(); ++i) {
      const double start = Seconds();
      send(picture, QEvent::MouseMove, from + path[i], Qt::NoButton, Qt::LeftButton);
      QApplication::processEvents();
      latencyMs.push_back((Seconds() - start) * 1000);
    }
    const double start = Seconds();
    send(picture, QEvent::MouseButtonRelease, from + path.back(), Qt::LeftButton, Qt::NoButton);
    QApplication::processEvents();
    latencyMs.push_back((Seconds() - start) * 1000);
  }

  // All events queued at once, then the loop runs: coalescing draws only a few.
  int burst(const std::vector<QPoint>& path) {
    THauptformular& w = window();
    w.adjustments().Gieren()->setValue(140);
    QLabel* picture = w.viewing().Panel1();
    const QPoint from(300, 400);
    const int before = pictures_;
    send(picture, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (std::size_t i = 1; i < path.size(); ++i) post(picture, from + path[i]);
    QApplication::processEvents();
    send(picture, QEvent::MouseButtonRelease, from + path.back(), Qt::LeftButton, Qt::NoButton);
    QApplication::processEvents();
    return pictures_ - before;
  }

  int pictures() const { return pictures_; }

 private:
  static void send(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button,
                   Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
  }
  static void post(QWidget* target, QPoint at) {
    QApplication::postEvent(target,
                            new QMouseEvent(QEvent::MouseMove, QPointF(at), target->mapToGlobal(QPointF(at)),
                                            Qt::NoButton, Qt::LeftButton, Qt::NoModifier));
  }

  ScriptedHost host_;
  KelmoWindows windows_;
  bool ok_ = false;
  int pictures_ = 0;
};

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const auto i = static_cast<std::size_t>(std::ceil(p * double(v.size()))) - 1;
  return v[std::min(i, v.size() - 1)];
}

}  // namespace
}  // namespace kelmo::bench

int main(int argc, char** argv) {
  using namespace kelmo;
  using namespace kelmo::bench;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Without its reader the mesh opens empty and its drag times nothing.
  if (qEnvironmentVariableIsEmpty("KELMO_MESH_READER")) qputenv("KELMO_MESH_READER", KELMO_MESH_READER_PATH);
  QApplication app(argc, argv);
  // --huge FILE: also a drag over that model (bench/run-benchmarks.sh --large
  // hands it the model of about 100M points).
  QString hugeModel;
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::string(argv[i]) == "--huge" && i + 1 < argc) {
      hugeModel = QString::fromLocal8Bit(argv[++i]);
    } else {
      rest.push_back(argv[i]);
    }
  }
  const RoundsAndFilters args = ParseRoundsAndFilters(static_cast<int>(rest.size()), rest.data());
  const int rounds = args.rounds;
  const std::vector<std::string>& filters = args.filters;
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  const int usable = sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : 0;
  const std::string load = LoadAverage();
  std::printf(
      "Drag replay: %d cores usable, renderer pool %d threads, picture %dx%d, %d rounds; load average %s\n",
      usable, ThreadPool::shared().threads(), kWidth, kHeight, rounds, load.c_str());

  QTemporaryDir folder;
  const QString dir = folder.path();
  QFile::copy(QStringLiteral(KELMO_SOURCE_DIR "/data/Kelmo.dat"), dir + QStringLiteral("/Kelmo.dat"));
  TObjectDataList bundled;
  if (!loadModelFromFile(KELMO_SOURCE_DIR "/data/Kelmo.dat", bundled)) {
    std::fprintf(stderr, "cannot read the bundled model\n");
    return 1;
  }
  // Two 1M models: long random segments (about 50 px) and the bundled
  // model's shapes repeated (about 15 px), as the frame benchmark has them.
  {
    std::ofstream big((dir + QStringLiteral("/big.dat")).toStdString());
    big << ModelText(GenerateModel(1'000'000));
    std::ofstream shapes((dir + QStringLiteral("/shapes.dat")).toStdString());
    shapes << ModelText(RepeatModel(bundled, 1'000'000, 15));
    // A mesh of 1M triangles, drawn with hidden lines.
    std::ofstream mesh((dir + QStringLiteral("/torus.obj")).toStdString());
    mesh << TorusObjText(1000, 500);
  }

  const std::vector<QPoint> path = RecordedDrag();
  DragRig bundledRig(dir, dir + QStringLiteral("/Kelmo.dat"));
  DragRig bigRig(dir, dir + QStringLiteral("/big.dat"));
  DragRig shapesRig(dir, dir + QStringLiteral("/shapes.dat"));
  DragRig meshRig(dir, dir + QStringLiteral("/torus.obj"));
  meshRig.setHiddenLines(true);
  if (!bundledRig.ok() || !bigRig.ok() || !shapesRig.ok() || !meshRig.ok()) {
    std::fprintf(stderr, "the view page's picture is not %dx%d\n", kWidth, kHeight);
    return 1;
  }

  Harness h(filters);
  std::map<std::string, std::vector<double>> latency;
  std::map<std::string, int> picturesPerReplay;
  std::vector<double> warmUp;
  auto addCase = [&](const std::string& name, DragRig& rig, const Mode& mode) {
    h.add(name, [&, name, mode] {
      rig.setMode(mode);
      const int before = rig.pictures();
      // The harness's untimed warm-up run comes first; its latencies are left out.
      const bool first = picturesPerReplay.count(name) == 0;
      rig.replay(path, first ? warmUp : latency[name]);
      picturesPerReplay[name] = rig.pictures() - before;
    });
  };
  for (const Mode& m : kModes) addCase("drag/bundled/" + m.name, bundledRig, m);
  addCase("drag/1M-long/redgreen", bigRig, kModes[2]);
  addCase("drag/1M-realistic/redgreen", shapesRig, kModes[2]);
  addCase("drag/1M-mesh/redgreen-hidden", meshRig, kModes[2]);
  std::unique_ptr<DragRig> hugeRig;
  if (!hugeModel.isEmpty()) {
    hugeRig = std::make_unique<DragRig>(dir, hugeModel);
    if (!hugeRig->ok()) {
      std::fprintf(stderr, "the view page's picture is not %dx%d\n", kWidth, kHeight);
      return 1;
    }
    addCase("drag/huge/redgreen", *hugeRig, kModes[2]);
  }
  h.measure(rounds);

  std::printf(
      "\nDrag replay: %zu events, one loop turn after each (ms per replay; pictures/s; event to screen)\n",
      path.size() + 1);
  std::printf("%-32s %9s %9s %9s %9s %11s %9s %9s\n", "case", "median", "min", "max", "pictures", "pict/s",
              "lat-med", "lat-p95");
  // Pictures per second from the median replay; the verdict holds only when
  // the slowest round meets the target too, and fails only when the fastest
  // misses it.
  std::map<std::string, double> rate, slowest, fastest;
  for (const auto& [name, lat] : latency) {
    if (!h.has(name)) continue;
    const Stats s = h.stats(name);
    rate[name] = picturesPerReplay[name] / (s.median / 1000);
    slowest[name] = picturesPerReplay[name] / (s.max / 1000);
    fastest[name] = picturesPerReplay[name] / (s.min / 1000);
    std::printf("%-32s %9.1f %9.1f %9.1f %9d %11.1f %9.2f %9.2f\n", name.c_str(), s.median, s.min, s.max,
                picturesPerReplay[name], rate[name], Percentile(lat, 0.5), Percentile(lat, 0.95));
  }

  bundledRig.setMode(kModes[2]);
  std::printf("\nBurst: all %zu moves queued before the loop runs: %d pictures drawn (coalesced)\n",
              path.size() - 1, bundledRig.burst(path));

  auto verdict = [&](const std::string& name, double target) -> std::string {
    if (slowest[name] >= target) return "MET";
    if (fastest[name] < target) return "NOT MET";
    return "undecided (spread)";
  };
  // The huge model draws part of itself during the moves and all of itself
  // at the release, which takes seconds: its rate is that of the moves.
  const std::string huge = "drag/huge/redgreen";
  std::vector<double> hugeMoveRates;
  double hugeReleaseMs = 0;
  if (h.has(huge)) {
    const std::vector<double>& lat = latency[huge];
    const std::size_t events = path.size();  // moves and the release, per replay
    std::vector<double> releases;
    for (std::size_t at = 0; at + events <= lat.size(); at += events) {
      double moves = 0;
      for (std::size_t i = 0; i + 1 < events; ++i) moves += lat[at + i];
      // Every picture but the release's came from a move.
      hugeMoveRates.push_back(static_cast<double>(picturesPerReplay[huge] - 1) / (moves / 1000));
      releases.push_back(lat[at + events - 1]);
    }
    hugeReleaseMs = StatsOf(releases).median;
    const Stats r = StatsOf(hugeMoveRates);
    std::printf("\n%s: pictures/s during the moves %.1f (%.1f..%.1f); the release's whole picture %.0f ms\n",
                huge.c_str(), r.median, r.min, r.max, hugeReleaseMs);
  }

  std::printf("\nTargets (pictures/s: median replay, slowest..fastest round)\n");
  for (const Mode& m : kModes) {
    const std::string name = "drag/bundled/" + m.name;
    if (rate.count(name) != 0)
      std::printf("  bundled %-20s >= 60: %7.1f (%.1f..%.1f)  %s\n", m.name.c_str(), rate[name],
                  slowest[name], fastest[name], verdict(name, 60).c_str());
  }
  for (const char* model : {"1M-long/redgreen", "1M-realistic/redgreen", "1M-mesh/redgreen-hidden"}) {
    const std::string big = std::string("drag/") + model;
    if (rate.count(big) != 0)
      std::printf("  %s on %d cores >= 20: %7.1f (%.1f..%.1f)  %s\n", model, usable, rate[big], slowest[big],
                  fastest[big], verdict(big, 20).c_str());
  }
  if (!hugeMoveRates.empty()) {
    const Stats r = StatsOf(hugeMoveRates);
    const char* v = r.min >= 20 ? "MET" : r.max < 20 ? "NOT MET" : "undecided (spread)";
    std::printf("  huge model redgreen on %d cores, during the moves >= 20: %7.1f (%.1f..%.1f)  %s\n", usable,
                r.median, r.min, r.max, v);
  }
  return 0;
}
