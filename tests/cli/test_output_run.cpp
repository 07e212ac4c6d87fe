// The installed kind of run: the real program with --output, started with
// no display at all, checked against the renderer's own pictures.
#include <csignal>
#include <cstring>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include "animation/PoseSequence.h"
#include "export/PictureExport.h"
#include "model/ModelFile.h"
#include "render/ViewRender.h"

namespace kelmo {
namespace {

// Loaded on the first call and kept until the process ends, so the returned reference stays valid
// and later pictures reuse the same model.
const TObjectDataList& Bundled() {
  static const TObjectDataList model = [] {
    TObjectDataList list;
    loadModelFromFile(KELMO_SOURCE_DIR "/data/Kelmo.dat", list);
    return list;
  }();
  return model;
}

// An exitCode of -1 with empty texts means that the program crashed or did not finish in time; a
// normal exit overwrites it.
struct ProgramRun {
  int exitCode = -1;
  QString out, err;
};

// No display of any kind: without DISPLAY, WAYLAND_DISPLAY and a Qt
// platform, creating a window would abort the program.
QProcessEnvironment Headless(const QString& configHome) {
  // Starts from the caller's environment and removes just the display variables, so whatever else
  // the program needs to start is still there.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QLatin1String(name));
  // Sends the search for settings into the test's own folder, so the settings of the user who runs
  // the tests cannot change a picture. Tests that want settings write config/kelmo/Kelmo.ini below
  // it.
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
  return env;
}

// Returns without waiting, so that the signal test can act while the program runs. Environment and
// working directory have to be set before start, as they apply to the process being launched. The
// caller owns the process object, because a QProcess cannot be copied.
void StartKelmo(QProcess& process, const QTemporaryDir& dir, const QStringList& args) {
  process.setProcessEnvironment(Headless(dir.filePath(QStringLiteral("config"))));
  process.setWorkingDirectory(dir.path());
  process.start(QStringLiteral(KELMO_BINARY), args);
}

// Runs the program to its end, with a limit of 60 seconds. Relative names in args refer to dir,
// which is the working directory.
ProgramRun Kelmo(const QTemporaryDir& dir, const QStringList& args) {
  QProcess process;
  StartKelmo(process, dir, args);
  ProgramRun run;
  // On a timeout the QProcess destructor kills the program as the function returns. A death by
  // signal counts as a crash, not as a normal exit, and also leaves exitCode at -1.
  if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) return run;
  run.exitCode = process.exitCode();
  run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
  run.err = QString::fromLocal8Bit(process.readAllStandardError());
  return run;
}

// Hidden entries are included because the temporary names of an export start with a dot. Sorting
// by name makes the list comparable with a fixed one.
QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Screen and picture get the same size, as in the plans made by planOutput.
ViewRequest ViewOf(const DisplayOptions& options, const Pose& pose, int w, int h) {
  ViewRequest view;
  view.options = options;
  view.pose = pose;
  view.picture = {w, h};
  view.screen = {w, h};
  return view;
}

// The expected picture, drawn inside the test process from the bundled model, without the program.
QImage Rendered(const ViewRequest& view) {
  return RenderedImage(renderRequestFor(view, Bundled()), QSize(view.picture.width, view.picture.height));
}

// The same file that Bundled loads, so that both sides of a comparison draw the same model.
const QString kModel = QStringLiteral(KELMO_SOURCE_DIR "/data/Kelmo.dat");

TEST(OutputRunTest, ThePngOfEachModeIsTheRenderersPicturePixelForPixel) {
  const struct {
    const char* mode;
    // The fourth flag belongs to red-green reversed and the sixth to prism reversed. Modes with a
    // DisplayModeId carry their reversal in the field right after it, so there the earlier flags
    // stay false.
    DisplayOptions options;  // with --projection vanishing and --reverse where asked
    bool reverse;
  } cases[] = {
      {"flat", {0, 1, 0, false, false, false}, false},
      {"prism", {1, 0, 0, false, false, false}, false},
      {"prism", {1, 0, 0, false, false, true}, true},
      {"red-green", {1, 1, 0, false, false, false}, false},
      {"red-green", {1, 1, 0, true, false, false}, true},
      {"red-blue", {1, 2, 0, false, false, false}, false},
      {"yellow-blue",
       {1, 1, 0, false, false, false, false, false, DisplayModeId::YellowBlue, false, kDefaultEyeAngle},
       false},
      {"side-by-side",
       {1, 1, 0, false, false, false, false, false, DisplayModeId::SideBySide, true, kDefaultEyeAngle},
       true},
      {"top-bottom-half",
       {1, 1, 0, false, false, false, false, false, DisplayModeId::TopBottomHalf, false, kDefaultEyeAngle},
       false},
      {"rows",
       {1, 1, 0, false, false, false, false, false, DisplayModeId::Rows, true, kDefaultEyeAngle},
       true},
  };
  // Shared by the rows, so x.png from one run is still there when the next one starts. The ASSERT
  // on the exit code therefore has to come before the file is read, or a failed run would be
  // judged by an old picture.
  QTemporaryDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + (c.reverse ? " reversed" : ""));
    // Names the projection, the mode and the four view values outright, so that these do not
    // depend on defaults.
    QStringList args{kModel,
                     QStringLiteral("--output"),
                     QStringLiteral("x.png"),
                     QStringLiteral("--size"),
                     "330x210",
                     QStringLiteral("--mode"),
                     QLatin1String(c.mode),
                     "--projection",
                     "vanishing",
                     "--roll",
                     "10",
                     "--pitch",
                     "-20",
                     "--yaw",
                     "30",
                     "--zoom",
                     "120"};
    if (c.reverse) args << QStringLiteral("--reverse");
    const ProgramRun run = Kelmo(dir, args);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // A successful export prints nothing on either stream.
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    // Comparing two QImages also compares their pixel formats, and the format of a loaded PNG
    // depends on the file, so it is converted before the comparison.
    const QImage written =
        QImage(dir.filePath(QStringLiteral("x.png"))).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(written, Rendered(ViewOf(c.options, stillPose(ViewAngles{10, -20, 30, 120}), 330, 210)));
  }
}

// A mesh's faces come over from the reader when the picture draws through
// them: a cube with hidden lines or depth cue is drawn otherwise than
// without, which it could not be without its faces.
TEST(OutputRunTest, HiddenLinesAndDepthCueOfAMeshDrawThroughItsFaces) {
  QTemporaryDir dir;
  {
    // The block ends the life of the QFile, which flushes and closes it before the program opens
    // the cube.
    QFile cube(dir.filePath(QStringLiteral("cube.obj")));
    ASSERT_TRUE(cube.open(QIODevice::WriteOnly));
    // Eight corners and six four-sided faces; OBJ counts its vertices from 1.
    cube.write(
        "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 1\n"
        "f 1 2 3 4\nf 5 6 7 8\nf 1 2 6 5\nf 2 3 7 6\nf 3 4 8 7\nf 4 1 5 8\n");
  }
  // Draws the cube with at most one extra option, the empty string meaning none. The view is
  // turned on three axes and otherwise the same, so a difference can come just from the option.
  // EXPECT is used because ASSERT does not work in a lambda that returns a value.
  const auto picture = [&](const QString& option) {
    QStringList args{QStringLiteral("cube.obj"), QStringLiteral("--output"), QStringLiteral("c.png"),
                     QStringLiteral("--size"),   QStringLiteral("200x200"),  QStringLiteral("--roll"),
                     QStringLiteral("20"),       QStringLiteral("--pitch"),  QStringLiteral("-30"),
                     QStringLiteral("--yaw"),    QStringLiteral("40")};
    if (!option.isEmpty()) args << option;
    const ProgramRun run = Kelmo(dir, args);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    return QImage(dir.filePath(QStringLiteral("c.png"))).convertToFormat(QImage::Format_RGB32);
  };
  const QImage plain = picture({});
  // A missing plain picture would differ from a real one and let the comparison below pass for the
  // wrong reason.
  ASSERT_FALSE(plain.isNull());
  for (const QString& option : {QStringLiteral("--hidden-lines"), QStringLiteral("--depth-cue")}) {
    SCOPED_TRACE(option.toStdString());
    const QImage drawn = picture(option);
    // Equal sizes make sure that the difference lies in the pixels; a picture that failed to load
    // has the size 0 by 0 and stops here.
    ASSERT_EQ(drawn.size(), plain.size());
    EXPECT_NE(drawn, plain);
  }
}

TEST(OutputRunTest, ValuesLeftOutComeFromTheSettingsFile) {
  QTemporaryDir dir;
  // The file must lie where XDG_CONFIG_HOME points, which Headless sets to the config folder in
  // dir.
  QDir(dir.path()).mkpath(QStringLiteral("config/kelmo"));
  QFile ini(dir.filePath(QStringLiteral("config/kelmo/Kelmo.ini")));
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  // These values reappear in the expected view: Dimensions=3 gives dimIndex 1, Brillentyp=2
  // brilleIndex 2, Fluchtpunkt=1 perspIndex 1, and ReverseRedBlue=1 sets reverseRB.
  ini.write(
      "[InitialData]\r\nAngleRoll=15\r\nAnglePitch=-5\r\nAngleYaw=400\r\n"
      "[Display]\r\nZoom=80\r\nDimensions=3\r\nFluchtpunkt=1\r\nBrillentyp=2\r\n"
      "[Options]\r\nReverseRedBlue=1\r\n");
  // Closing writes out the buffered text; without it the program could read an empty file.
  ini.close();
  // Gives the size but no angle, zoom, mode or projection, so that these have to come from the
  // file.
  const ProgramRun run =
      Kelmo(dir, {kModel, QStringLiteral("--output"), QStringLiteral("s.bmp"), "--size", "200x120"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QImage written = QImage(dir.filePath(QStringLiteral("s.bmp"))).convertToFormat(QImage::Format_RGB32);
  // Yaw 400 shows as 360 in its spin control.
  EXPECT_EQ(written, Rendered(ViewOf({1, 2, 1, false, true, false}, stillPose(ViewAngles{15, -5, 360, 80}),
                                     200, 120)));
}

// The same command gives the same picture whatever the window left in its
// settings file: with --no-settings the file is never read.
TEST(OutputRunTest, NoSettingsDrawsTheFirstStartsPictureWhateverTheFileHolds) {
  // The folder used has a settings file and fresh has none, so fresh shows the picture of a first
  // start.
  QTemporaryDir used, fresh;
  QDir(used.path()).mkpath(QStringLiteral("config/kelmo"));
  QFile ini(used.filePath(QStringLiteral("config/kelmo/Kelmo.ini")));
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  ini.write("[InitialData]\r\nAngleRoll=15\r\nAngleYaw=30\r\n[Display]\r\nZoom=80\r\nDimensions=3\r\n");
  ini.close();
  const QStringList args{kModel, "--output", "s.png", "--size", "200x120"};
  ASSERT_EQ(Kelmo(fresh, args).exitCode, 0);
  ASSERT_EQ(Kelmo(used, QStringList(args) << "--no-settings").exitCode, 0);
  // Held in memory, so it serves both comparisons below.
  const QImage firstStart(fresh.filePath(QStringLiteral("s.png")));
  EXPECT_EQ(QImage(used.filePath(QStringLiteral("s.png"))), firstStart);
  // The counter-check: the same command without --no-settings, writing over the same s.png, must
  // give a different picture. Otherwise the equality above would hold even if the file had no
  // influence.
  ASSERT_EQ(Kelmo(used, args).exitCode, 0);
  EXPECT_NE(QImage(used.filePath(QStringLiteral("s.png"))), firstStart)
      << "without it the file's values count";
}

TEST(OutputRunTest, IncrementFramesOfARangeAreTheViewPagesFrames) {
  QTemporaryDir dir;
  const ProgramRun run = Kelmo(dir, {kModel,
                                     "--output",
                                     "f{frame:2}.png",
                                     "--increments",
                                     "5,0,30",
                                     "--frames",
                                     "12",
                                     "--frame-range",
                                     "5-8",
                                     "--size",
                                     "96x64",
                                     "--mode",
                                     "red-green",
                                     "--roll",
                                     "0",
                                     "--pitch",
                                     "0",
                                     "--yaw",
                                     "0",
                                     "--zoom",
                                     "100"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_TRUE(run.err.isEmpty()) << "no progress lines when standard error is no terminal";
  const QStringList frames{"f05.png", "f06.png", "f07.png", "f08.png"};
  // Compares the whole folder, hidden entries included, so frames outside the range or leftover
  // temporaries fail the test.
  EXPECT_EQ(Entries(dir.path()), frames);
  for (int k = 5; k <= 8; ++k) {
    SCOPED_TRACE(k);
    // Frame numbers start at 1 but steps at 0: frame 5 is step 4 from the starting angles.
    const Pose pose = incrementPose(ViewAngles{0, 0, 0, 100}, Increments{5, 0, 30}, k - 1);
    const QImage written = QImage(dir.filePath(frames[k - 5])).convertToFormat(QImage::Format_RGB32);
    // The third index is 1 here because neither an option nor a settings file chooses a
    // projection.
    EXPECT_EQ(written, Rendered(ViewOf({1, 1, 1, false, false, false}, pose, 96, 64)));
  }
}

TEST(OutputRunTest, FailuresAreOneLineNamingTheFileAndUsageErrorsExitTwo) {
  QTemporaryDir dir;
  // The rows fall into two kinds: status 1 for a run that fails on its files or on what the format
  // can hold, and status 2 for options that are refused as bad usage.
  const struct {
    const char* name;
    QStringList args;
    int exitCode;
    const char* says;
  } cases[] = {
      {"missing folder", {kModel, "--output", "no/such/x.png"}, 1, "no/such/x.png\": the folder"},
      {"missing model", {"absent.dat", "--output", "x.png"}, 1, "absent.dat"},
      {"missing animation file", {kModel, "--output", "x.gif", "--animation", "absent.ani"}, 1, "absent.ani"},
      {"bad option value", {kModel, "--output", "x.png", "--zoom", "500"}, 2, "--zoom"},
      {"option without --output", {kModel, "--mode", "flat"}, 2, "needs --output"},
      {"woven picture as vectors",
       {kModel, "--output", "x.svg", "--mode", "rows"},
       1,
       "SVG and PDF cannot hold"},
      {"woven frames as vectors",
       {kModel, "--output", "x{frame}.pdf", "--mode", "columns", "--increments", "0,0,5", "--frames", "2"},
       1,
       "SVG and PDF cannot hold"},
      {"eye angle out of range", {kModel, "--output", "x.png", "--eye-angle", "11"}, 2, "--eye-angle"},
  };
  // The folder is shared, which works because no row is expected to leave a picture that a later
  // one could trip over.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramRun run = Kelmo(dir, c.args);
    EXPECT_EQ(run.exitCode, c.exitCode);
    // Bad usage adds the pointer to --help as its second line.
    const bool usage = c.exitCode == 2;
    // Counting newlines catches extra output, such as a warning from a library, that the checks on
    // content would let through.
    EXPECT_EQ(run.err.count(QLatin1Char('\n')), usage ? 2 : 1) << run.err.toStdString();
    EXPECT_EQ(run.err.endsWith(QStringLiteral("\nTry 'kelmo --help' for more information.\n")), usage);
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("kelmo: "))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QLatin1String(c.says))) << run.err.toStdString();
    // The filter matches anywhere in a name, so it finds x.png as well as a hidden temporary whose
    // name contains "x.".
    EXPECT_EQ(Entries(dir.path()).filter(QStringLiteral("x.")), QStringList());
  }
}

// A stop signal during a long export is a cancel: the status is 128 + the
// signal's number, the reason is on standard error, and no file is left, not
// even the temporary file or folder the export was writing into.
TEST(OutputRunTest, EveryStopSignalCancelsWithItsStatusAndLeavesNothing) {
  // Covers the two ways of writing: a single clip with a temporary file beside it, and numbered
  // frames with a temporary folder.
  const struct {
    int signal;
    const char* output;
    const char* temporary;  // what shows beside the target while it is written
  } cases[] = {
      {SIGINT, "clip.mp4", ".clip.mp4."},           {SIGTERM, "clip.mp4", ".clip.mp4."},
      {SIGHUP, "clip.mp4", ".clip.mp4."},           {SIGQUIT, "clip.mp4", ".clip.mp4."},
      {SIGHUP, "f{frame:3}.png", ".kelmo-frames."}, {SIGQUIT, "f{frame:3}.png", ".kelmo-frames."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(strsignal(c.signal)) + " during " + c.output);
    // A new folder for each row, so that the check for an empty folder at the end sees just this
    // run.
    QTemporaryDir dir;
    QProcess process;
    // 720 frames of 1280 by 720 keep the program busy long enough for the signal to arrive in the
    // middle of the export.
    StartKelmo(
        process, dir,
        {kModel, "--output", c.output, "--increments", "1,1,1", "--frames", "720", "--size", "1280x720"});
    ASSERT_TRUE(process.waitForStarted());
    QElapsedTimer clock;
    clock.start();
    // The temporary entry is the sign that writing has begun. Polling for it every 10 ms, for up
    // to 20 seconds, avoids a fixed delay that could be too short on a slow machine.
    const QString temporary = QLatin1String(c.temporary);
    while (Entries(dir.path()).filter(temporary).isEmpty() && clock.elapsed() < 20000) QThread::msleep(10);
    // Tells a found entry from a timeout; an ASSERT, so that no signal is sent to a program that
    // has not begun to write.
    ASSERT_FALSE(Entries(dir.path()).filter(temporary).isEmpty());
    ::kill(static_cast<pid_t>(process.processId()), c.signal);
    ASSERT_TRUE(process.waitForFinished(20000));
    // NormalExit shows that the program ended by itself. A signal left to its default action would
    // kill it, and QProcess would report a crash.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    // For example 130 for SIGINT, which is 2, and 143 for SIGTERM, which is 15.
    EXPECT_EQ(process.exitCode(), 128 + c.signal);
    EXPECT_TRUE(QString::fromLocal8Bit(process.readAllStandardError()).contains(QStringLiteral("cancelled")));
    // The folder must be empty, hidden names included, so both the target and its temporary are
    // gone.
    EXPECT_EQ(Entries(dir.path()), QStringList());
  }
}

}  // namespace
}  // namespace kelmo
