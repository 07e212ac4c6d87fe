// The real program measured in-process: the time from process start to the
// main window shown, with the bundled model and with a 1M-point model, and
// the time of one view-page draw (the Draw menu command, up to the picture
// on the screen) at 640 x 480 and 1920 x 1080.
//   kelmo_bench_startup [--rounds N]
// Every start is a fresh process of this program doing what the viewer's
// main() does (QApplication, the desktop host, the windows, show, the event
// loop); it is handed the monotonic clock read just before it was spawned,
// and reports on the main window's first paint event the time since then
// and since its main() began. The bundled start has no argument and reads
// Kelmo.dat from its folder, as the first start of an installed viewer
// does; the 1M model is named on the command line. Settings and the recent
// list live in a scratch folder. Starts and draws interleave over the rounds.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>

#include "BenchModel.h"
#include "Harness.h"
#include "app/Application.h"
#include "app/Frmdelay.h"
#include "app/Kelmo1.h"
#include "app/info1.h"
#include "model/ModelFile.h"
#include "parallel/ThreadPool.h"
#include "platform/QtHost.h"

extern char** environ;

namespace kelmo::bench {
namespace {

double Seconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Reports the first paint event of the main window and ends the process:
// its teardown is not part of the start.
class FirstPaint : public QObject {
 public:
  FirstPaint(QWidget& window, double spawned, double mainStart)
      : window_(window), spawned_(spawned), mainStart_(mainStart) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &window_ && event->type() == QEvent::Paint) {
      const double now = Seconds();
      std::printf("shown %.6f %.6f\n", (now - spawned_) * 1000, (now - mainStart_) * 1000);
      std::fflush(stdout);
      std::_Exit(0);
    }
    return false;
  }

 private:
  QWidget& window_;
  double spawned_, mainStart_;
};

// The child: the viewer's own start, in the current folder.
int RunChild(char** argv, double spawned, double mainStart, const QString& model) {
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("kelmo"));
  QGuiApplication::setDesktopFileName(QStringLiteral("kelmo"));
  QtHost host;
  KelmoWindows windows = createKelmoWindows(host, model);
  FirstPaint watch(*windows.main, spawned, mainStart);
  windows.main->installEventFilter(&watch);
  windows.main->show();
  return app.exec();
}

// One start of a child in folder; its times in ms (spawn to shown, main()
// to shown), or empty when it failed.
std::vector<double> StartOnce(const std::string& self, const std::string& folder, const std::string& model) {
  int out[2];
  if (pipe(out) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  char stamp[64];
  const double spawned = Seconds();
  std::snprintf(stamp, sizeof stamp, "%.9f", spawned);
  std::vector<char*> args = {const_cast<char*>(self.c_str()), const_cast<char*>("--child"), stamp,
                             const_cast<char*>(model.c_str()), nullptr};
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, self.c_str(), &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (failed != 0) {
    close(out[0]);
    return {};
  }
  std::string line;
  char c = 0;
  while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  double fromSpawn = 0, fromMain = 0;
  if (std::sscanf(line.c_str(), "shown %lf %lf", &fromSpawn, &fromMain) != 2) return {};
  return {fromSpawn, fromMain};
}

// One window on a model, its view-page picture exactly width x height.
class DrawRig {
 public:
  DrawRig(const QString& model, int width, int height) {
    windows_ = createKelmoWindows(host_, model);
    THauptformular& w = *windows_.main;
    w.show();
    QApplication::processEvents();
    w.Register->setCurrentIndex(1);
    QApplication::processEvents();
    const QSize panel = w.viewing().Panel1()->contentsRect().size();
    w.resize(w.size() + QSize(width - panel.width(), height - panel.height()));
    QApplication::processEvents();
    ok_ = w.viewing().Panel1()->contentsRect().size() == QSize(width, height);
    w.renderObserver = [this](QWidget*, const Pose&) { ++pictures_; };
  }
  bool ok() const { return ok_; }
  // The Draw command and the loop turn that puts the picture on screen.
  void draw() {
    windows_.main->MenueAnsichtZeichnenClick();
    QApplication::processEvents();
  }
  int pictures() const { return pictures_; }

 private:
  QtHost host_;
  KelmoWindows windows_;
  bool ok_ = false;
  int pictures_ = 0;
};

}  // namespace
}  // namespace kelmo::bench

int main(int argc, char** argv) {
  using namespace kelmo;
  using namespace kelmo::bench;
  const double mainStart = Seconds();
  if (argc == 4 && std::string(argv[1]) == "--child")
    return RunChild(argv, std::atof(argv[2]), mainStart, QString::fromLocal8Bit(argv[3]));

  int rounds = 7;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--rounds") rounds = std::max(5, std::atoi(argv[++i]));

  // Settings, the recent list and the models in a scratch folder, for this
  // process and its children.
  QTemporaryDir scratch;
  if (!scratch.isValid()) {
    std::fprintf(stderr, "cannot make a scratch folder\n");
    return 1;
  }
  const QString dir = scratch.path();
  qputenv("XDG_CONFIG_HOME", (dir + QStringLiteral("/config")).toLocal8Bit());
  qputenv("XDG_STATE_HOME", (dir + QStringLiteral("/state")).toLocal8Bit());
  const QString runtime = dir + QStringLiteral("/runtime");
  QDir().mkdir(runtime);
  QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
  QDir::setCurrent(dir);
  const QString big = dir + QStringLiteral("/1M.dat");
  if (!QFile::copy(QStringLiteral(KELMO_SOURCE_DIR "/data/Kelmo.dat"), dir + QStringLiteral("/Kelmo.dat"))) {
    std::fprintf(stderr, "cannot copy the bundled model\n");
    return 1;
  }
  std::ofstream(big.toStdString(), std::ios::binary) << ModelText(GenerateModel(1'000'000));

  QApplication app(argc, argv);
  const QSize screen = QtHost().displaySize();
  std::printf(
      "The real program on Qt's \"%s\" platform, screen %dx%d; renderer pool %d threads; %d rounds; "
      "load average at start %s\n",
      QGuiApplication::platformName().toUtf8().constData(), screen.width(), screen.height(),
      ThreadPool::shared().threads(), rounds, LoadAverage().c_str());
  TObjectDataList probe;
  loadModelFromFile(big.toStdString(), probe);
  std::printf("models: the bundled data/Kelmo.dat, a generated one of %zu points (%.1f MB)\n", probe.Count(),
              static_cast<double>(QFileInfo(big).size()) / 1e6);

  const std::string self = QCoreApplication::applicationFilePath().toStdString();
  std::map<std::string, std::vector<double>> fromMain;
  Harness h({});
  bool failed = false;
  const std::vector<std::pair<std::string, std::string>> starts = {{"start/bundled", ""},
                                                                   {"start/1M", big.toStdString()}};
  for (const auto& start : starts) {
    const std::string name = start.first, model = start.second;
    h.add(name, [&, name, model] {
      const std::vector<double> t = StartOnce(self, dir.toStdString(), model);
      if (t.empty()) {
        failed = true;
        return;
      }
      fromMain[name].push_back(t[1]);
    });
  }
  struct Draw {
    std::string name;
    std::unique_ptr<DrawRig> rig;
  };
  std::vector<Draw> draws;
  for (const auto& [label, model] : {std::pair{std::string("bundled"), dir + QStringLiteral("/Kelmo.dat")},
                                     std::pair{std::string("1M"), big}})
    for (const auto& [w, ht] : {std::pair{640, 480}, std::pair{1920, 1080}})
      draws.push_back({"draw/" + label + "/" + std::to_string(w) + "x" + std::to_string(ht),
                       std::make_unique<DrawRig>(model, w, ht)});
  for (Draw& d : draws) {
    if (!d.rig->ok()) {
      std::fprintf(stderr, "%s: the view page's picture has not the asked size\n", d.name.c_str());
      return 1;
    }
    DrawRig* rig = d.rig.get();
    h.add(d.name, [rig, &failed] {
      const int before = rig->pictures();
      rig->draw();
      if (rig->pictures() != before + 1) failed = true;
    });
  }
  h.measure(rounds);
  if (failed) {
    std::fprintf(stderr, "a start failed or a draw did not make exactly one picture\n");
    return 1;
  }
  std::printf(
      "\nms per run, %d rounds; a start runs from just before the spawn of its process to the main "
      "window's first paint event\n",
      rounds);
  h.printTimes();
  std::printf("\nthe same starts from the child's main() to the first paint (median, min-max)\n");
  for (const auto& [name, v] : fromMain) {
    // The harness's warm-up start is the first entry; it is left out.
    const Stats m = StatsOf(std::vector<double>(v.begin() + 1, v.end()));
    std::printf("  %-16s %8.1f (%.1f-%.1f)\n", name.c_str(), m.median, m.min, m.max);
  }
  std::printf("\nLoad average at the end: %s\n", LoadAverage().c_str());
  return 0;
}
