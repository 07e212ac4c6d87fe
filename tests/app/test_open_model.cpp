// Opening models while the program runs: File > Open Model, Recent Models,
// a file dropped on the window; the read off the GUI thread with its
// progress window and Cancel; bad files keeping the model shown.
#include <atomic>
#include <chrono>
#include <thread>

#include <QCoreApplication>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include "model/mesh/MeshFormats.h"
#include "model/mesh/ModelOpening.h"
#include "settings/LanguageTable.h"
#include "settings/RecentModels.h"
#include "support/KelmoWindowTest.h"
#include "support/WindowAccess.h"

namespace kelmo::test {
namespace {

using Kind = ScriptedHost::Kind;

// The build supplies the directory as a string literal, which the compiler joins to the file name.
// The tests tell the two meshes apart by their edges: 12 for the cube, 6 for the tetrahedron.
const QString kCube = QStringLiteral(KELMO_TEST_DATA_DIR "/mesh/cube.obj");
const QString kTetra = QStringLiteral(KELMO_TEST_DATA_DIR "/mesh/tetra.stl");

// Lines the walk draws: a marker before each polyline and one at the end.
std::size_t edgesOf(const TObjectDataList& points) {
  // With n polylines there are n + 1 markers, and each polyline has one line fewer than points.
  // Lines are therefore Count - markers - (markers - 1). A single closed triangle has two markers
  // and four points: 6 + 1 - 4 = 3.
  std::size_t markers = 0;
  for (std::size_t i = 0; i < points.Count(); ++i) markers += points[i].isPenUp() ? 1 : 0;
  return points.Count() + 1 - 2 * markers;
}

class OpenModelTest : public KelmoWindowTest {
 protected:
  void SetUp() override {
    KelmoWindowTest::SetUp();
    // Set before createWindows, because the window fills its Recent Models menu from this file at
    // the start.
    host.recentPath = path(QStringLiteral("state/kelmo/recent-models"));
    writeModel();
    writeSettings("[Datafile]\nFilename=Kelmo.dat\n");
  }
  // Serves as the sign that the first model is still shown; it has to follow any change to
  // kSmallModel.
  std::size_t startCount() const { return 9; }  // kSmallModel's records
};

TEST_F(OpenModelTest, MenuOpensAMeshShowsItOnTheViewPageAndRemembersIt) {
  createWindows();
  EXPECT_EQ(main().windowTitle(), QStringLiteral("KELMO - kELMO")) << "the settings' own model";
  const QByteArray settingsBefore = settingsText();
  // Answers are queued before the menu item is triggered, as the file dialog takes its result from
  // here.
  host.openAnswers.push_back(kCube);
  main().menus().MenueDateiOeffnen()->trigger();
  // The trigger only starts the read, which runs off the GUI thread. Anything about the new model
  // may be checked only after this call.
  WindowAccess::finishModelRead(main());

  // The request must also be the first event recorded, since events[0] is read below.
  ASSERT_EQ(host.count(Kind::OpenFile), 1);
  EXPECT_EQ(host.events[0].request.filter,
            QString::fromStdString(modelFileFilter("Model files", "Kelmo model")));
  EXPECT_EQ(host.events[0].request.title, QStringLiteral("Open Model"));
  EXPECT_TRUE(host.messageTexts().empty());
  EXPECT_EQ(edgesOf(WindowAccess::currentModel(main()).points()), 12u);
  // The source is kept as bytes in the encoding of the file system, so the QString path is
  // converted the same way before comparing.
  EXPECT_EQ(WindowAccess::currentModel(main()).source(), QFile::encodeName(kCube).toStdString());
  EXPECT_EQ(main().Register->currentIndex(), 1);
  ASSERT_NE(main().FDrawSurface, nullptr);
  // An opened file puts its name without the directory in front of the title; the model from the
  // settings has no such prefix.
  EXPECT_EQ(main().windowTitle(), QStringLiteral("cube.obj - KELMO - kELMO"));

  EXPECT_EQ(readRecentModels(host.recentPath), QStringList{kCube});
  ASSERT_EQ(main().menus().MenueDateiZuletzt()->actions().size(), 1);
  // Items are numbered from 1, with the digit as the accelerator.
  EXPECT_EQ(main().menus().MenueDateiZuletzt()->actions()[0]->text(), QStringLiteral("&1 cube.obj"));
  EXPECT_TRUE(main().menus().MenueDateiZuletzt()->isEnabled());
  // Nothing of it goes into the settings file.
  EXPECT_EQ(settingsText(), settingsBefore);
}

TEST_F(OpenModelTest, CancelledFileDialogChangesNothing) {
  createWindows();
  // An empty optional stands for Cancel in the file dialog.
  host.openAnswers.push_back(std::nullopt);
  main().menus().MenueDateiOeffnen()->trigger();
  WindowAccess::finishModelRead(main());
  EXPECT_EQ(WindowAccess::currentModel(main()).points().Count(), startCount());
  EXPECT_EQ(main().Register->currentIndex(), 0);
  // A cancelled dialog does not even create the list file.
  EXPECT_FALSE(fileExists(QStringLiteral("state/kelmo/recent-models")));
}

// One file that cannot be opened as a model, with the message expected for it. In the message %1
// takes the full path.
struct BadFile {
  const char* name;
  const char* file;
  QByteArray bytes;  // not written when empty
  QString message;
};

// googletest prints the parameter through this, so a failure shows the short name and not the
// contents of the file.
std::ostream& operator<<(std::ostream& os, const BadFile& c) { return os << c.name; }

class BadFileTest : public OpenModelTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadFileTest, OneMessageNamingTheFileAndThePreviousModelKept) {
  const BadFile& c = GetParam();
  createWindows();
  const QString file = path(QString::fromLatin1(c.file));
  if (!c.bytes.isEmpty()) writeFile(QString::fromLatin1(c.file), c.bytes);
  host.openAnswers.push_back(file);
  main().menus().MenueDateiOeffnen()->trigger();
  WindowAccess::finishModelRead(main());
  // The whole list is compared, so a second message fails the test as much as a wrong one.
  EXPECT_EQ(host.messageTexts(), std::vector<QString>{c.message.arg(file)});
  EXPECT_EQ(WindowAccess::currentModel(main()).points().Count(), startCount());
  // The source is still the name as it stands in the settings, without a directory.
  EXPECT_EQ(WindowAccess::currentModel(main()).source(), "Kelmo.dat");
  EXPECT_EQ(main().windowTitle(), QStringLiteral("KELMO - kELMO"));
  EXPECT_TRUE(WindowAccess::recentModels(main()).isEmpty());
}

// The three cases fail at different stages: opening the file, reading its numbers, and finding
// something to draw in a file that was read. The last one holds two vertices and only a point
// element, so no line results. The generator puts the name into the test name, where googletest
// allows only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, BadFileTest,
    ::testing::Values(
        BadFile{"missing", "gone.obj", {}, QStringLiteral("Cannot open \"%1\": No such file or directory.")},
        BadFile{"bad_token", "ship.dat", "1 2 3\n4 5 six\n",
                QStringLiteral("Invalid numeric input in \"%1\", line 2: \"six\".")},
        BadFile{"nothing_to_draw", "dots.obj", "v 0 0 0\nv 1 0 0\np 1 2\n",
                QStringLiteral("\"%1\" holds no polygons or lines to draw.")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OpenModelTest, MalformedMeshIsReportedByTheLibraryAndKeepsTheModel) {
  createWindows();
  // A binary STL has an 80-byte header and a four-byte triangle count. This file ends right after
  // the count, so the triangles it announces are not there.
  writeFile(QStringLiteral("broken.stl"), QByteArray(80, ' ') + QByteArray("\xff\xff\xff\x0f", 4));
  host.openAnswers.push_back(path(QStringLiteral("broken.stl")));
  main().menus().MenueDateiOeffnen()->trigger();
  WindowAccess::finishModelRead(main());
  ASSERT_EQ(host.messageTexts().size(), 1u);
  // Only the beginning is fixed; the rest of the text is the mesh library's own and is left open.
  EXPECT_TRUE(host.messageTexts()[0].startsWith(
      QStringLiteral("Cannot read \"%1\" as a mesh: ").arg(path(QStringLiteral("broken.stl")))))
      << host.messageTexts()[0].toStdString();
  EXPECT_EQ(WindowAccess::currentModel(main()).points().Count(), startCount());
}

// A reader that takes its time: reports half done, then waits until it is
// told to stop or `release` is set.
struct SlowReader {
  // Shared between the test and the reader's thread, so the flags live on as long as either side
  // holds them. They are atomic because both threads use them without a lock.
  std::shared_ptr<std::atomic<bool>> release = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<std::atomic<bool>> stopped = std::make_shared<std::atomic<bool>>(false);

  WindowAccess::ModelOpener opener() const {
    auto r = release;
    auto s = stopped;
    // Captures copies of the two pointers and not the SlowReader itself, so the function may
    // outlive it.
    return [r, s](const std::string& path, const std::string& shown, const LoadProgress& progress) {
      // Bounds the wait, so that a failing test ends after 20 seconds and does not hang.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (!r->load() && std::chrono::steady_clock::now() < deadline) {
        // A false result from progress is the request to cancel. It is asked about every 5 ms, so
        // the reader stops soon after.
        if (!progress(0.5)) {
          *s = true;
          OpenedModel cancelled;
          cancelled.status = OpenedModel::Status::Cancelled;
          return cancelled;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      // Once released, the real reading takes place, so the test ends with a true model.
      return openModel(path, shown, progress);
    };
  }
};

TEST_F(OpenModelTest, LongReadShowsProgressAndCancelKeepsThePreviousModel) {
  createWindows();
  SlowReader slow;
  WindowAccess::modelOpener(main()) = slow.opener();
  // The simulated clock makes the read look long enough for the progress window, without the test
  // really waiting.
  host.clockStep = 0.3;          // each look at the clock: 0.3 s later
  host.cancelProgressAfter = 2;  // Cancel on the third look at the window
  host.openAnswers.push_back(kCube);
  main().menus().MenueDateiOeffnen()->trigger();
  WindowAccess::finishModelRead(main());

  EXPECT_EQ(host.count(Kind::Progress), 1);
  EXPECT_EQ(host.progressOpen, 0) << "the progress window is gone";
  ASSERT_FALSE(host.progressFractions.empty());
  // 0.5 is the only value SlowReader reports before its release, so it shows that the reader's
  // progress reaches the window.
  EXPECT_DOUBLE_EQ(host.progressFractions.back(), 0.5);
  EXPECT_TRUE(host.messageTexts().empty());
  EXPECT_EQ(WindowAccess::currentModel(main()).points().Count(), startCount());
  EXPECT_EQ(main().Register->currentIndex(), 0);
  EXPECT_TRUE(WindowAccess::recentModels(main()).isEmpty());

  // The reader was told to stop; the next open works.
  WindowAccess::modelOpener(main()) = nullptr;
  // Turns the scripted Cancel off again; otherwise it could also strike the second read.
  host.cancelProgressAfter = -1;
  host.openAnswers.push_back(kTetra);
  main().menus().MenueDateiOeffnen()->trigger();
  WindowAccess::finishModelRead(main());
  // Set only where progress returned false. A reader that merely ran into its time limit would
  // leave it unset.
  EXPECT_TRUE(*slow.stopped);
  EXPECT_EQ(edgesOf(WindowAccess::currentModel(main()).points()), 6u);
}

TEST_F(OpenModelTest, LongReadThatFinishesReplacesTheModelAndClosesTheProgress) {
  createWindows();
  SlowReader slow;
  WindowAccess::modelOpener(main()) = slow.opener();
  host.clockStep = 0.3;
  host.openAnswers.push_back(kCube);
  // Released from the window's own event processing, while it waits.
  QTimer::singleShot(100, [release = slow.release] { *release = true; });
  main().menus().MenueDateiOeffnen()->trigger();
  WindowAccess::finishModelRead(main());
  // The window was opened once and is closed again, this time because the read finished and not
  // through Cancel.
  EXPECT_EQ(host.count(Kind::Progress), 1);
  EXPECT_EQ(host.progressOpen, 0);
  EXPECT_EQ(edgesOf(WindowAccess::currentModel(main()).points()), 12u);
}

// Cancel, then open another model at once: the window never waits for
// the cancelled read, even one that takes no notice of the cancel.
TEST_F(OpenModelTest, CancelledReadIsNeverWaitedForByTheNextOpen) {
  createWindows();
  // Held by shared pointers, because the reader's function still uses them after the window has
  // given the read up.
  auto release = std::make_shared<std::atomic<bool>>(false);
  auto entered = std::make_shared<std::atomic<bool>>(false);
  // Takes the progress callback without ever calling it, so the reader has no way to learn of the
  // cancel.
  WindowAccess::modelOpener(main()) = [release, entered](const std::string&, const std::string&,
                                                         const LoadProgress&) {
    *entered = true;
    // Twice as long as the 10 seconds the test allows itself below, so the reader is still hanging
    // whenever the test's own waits come to an end.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!release->load() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return OpenedModel{};  // an empty model, if it were ever taken
  };
  host.clockStep = 0.3;
  host.cancelProgressAfter = 0;  // Cancel at the first look at the progress window
  host.openAnswers.push_back(kCube);
  main().menus().MenueDateiOeffnen()->trigger();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Both conditions are needed: the window must have given up the read, and the reader must really
  // have entered its function. Without the second, the next open might meet no hanging read at
  // all. Events are processed here because the progress window and its Cancel depend on them.
  while ((WindowAccess::modelReadRunning(main()) || !*entered) && std::chrono::steady_clock::now() < deadline)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  ASSERT_EQ(host.count(Kind::Progress), 1);
  EXPECT_EQ(host.progressOpen, 0);

  WindowAccess::modelOpener(main()) = nullptr;
  host.cancelProgressAfter = -1;
  host.openAnswers.push_back(kTetra);
  main().menus().MenueDateiOeffnen()->trigger();
  // Not finishModelRead, but a wait on the window's own state with the reader still unreleased.
  // The deadline is the one set above, so both waits share the 10 seconds.
  while (WindowAccess::modelReadRunning(main()) && std::chrono::steady_clock::now() < deadline)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  // The tetrahedron is shown while the cancelled read still hangs.
  EXPECT_FALSE(release->load());
  // The six edges show that the second model arrived. After the release the count is checked
  // again, since the late result, an empty model, must be thrown away.
  EXPECT_EQ(edgesOf(WindowAccess::currentModel(main()).points()), 6u);
  EXPECT_TRUE(host.messageTexts().empty());
  *release = true;
  WindowAccess::finishModelRead(main());
  EXPECT_EQ(edgesOf(WindowAccess::currentModel(main()).points()), 6u);  // the cancelled one never lands
}

// Closing the window while a mesh is read ends its reader process at once.
TEST_F(OpenModelTest, ClosingTheWindowEndsTheMeshReader) {
  createWindows();
  const QString pidFile = path(QStringLiteral("reader.pid"));
  // The text names the file in which the reader program leaves its process id; the test waits for
  // that file to appear.
  writeFile(QStringLiteral("hang.obj"), "pid " + QFile::encodeName(pidFile));
  WindowAccess::modelOpener(main()) = [](const std::string& file, const std::string& shown,
                                         const LoadProgress& progress) {
    // Everything but the reader program keeps its default, so the real openModel starts and
    // supervises the process.
    OpenOptions options;
    options.reader.program = KELMO_STAND_IN_READER;
    return openModel(file, shown, progress, options);
  };
  WindowAccess::openModelFileQuietly(main(), path(QStringLiteral("hang.obj")));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The id file is the sign that the process has started. Closing the window earlier would test
  // nothing.
  while (!QFile::exists(pidFile) && std::chrono::steady_clock::now() < deadline)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  QFile file(pidFile);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString reader = QString::fromLatin1(file.readAll()).trimmed();
  ASSERT_FALSE(reader.isEmpty());
  // On Linux /proc has a directory for each process id. It stays until the ended process has been
  // collected by its parent, so its absence below shows both that the reader ended and that it was
  // waited for.
  ASSERT_TRUE(QFile::exists(QStringLiteral("/proc/") + reader));

  main().MenueDateiBeendenClick();
  // Gone by the time the window's own work is: at most one look at the
  // cancel (20 ms) after the close.
  WindowAccess::finishModelRead(main());
  EXPECT_FALSE(QFile::exists(QStringLiteral("/proc/") + reader));
}

// Counterpart of the long reads: clockStep is not set here, so no time is made up between two
// looks at the clock.
TEST_F(OpenModelTest, QuickReadShowsNoProgressWindow) {
  createWindows();
  host.openAnswers.push_back(kCube);
  main().menus().MenueDateiOeffnen()->trigger();
  WindowAccess::finishModelRead(main());
  EXPECT_EQ(host.count(Kind::Progress), 0);
}

TEST_F(OpenModelTest, RecentListKeepsEightNewestFirstAcrossStartsAndItsItemsOpen) {
  QStringList written;
  // Index 0 is m1.obj, the newest. With nine entries, one more than the list keeps, m9.obj is the
  // one to fall out.
  for (int i = 1; i <= 9; ++i) written << path(QStringLiteral("m%1.obj").arg(i));
  ASSERT_TRUE(writeRecentModels(host.recentPath, written, nullptr));
  // Only m3.obj is really created. The other entries are listed all the same, so the menu does not
  // depend on the files being there.
  writeFile(QStringLiteral("m3.obj"), "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
  createWindows();
  ASSERT_EQ(main().menus().MenueDateiZuletzt()->actions().size(), 8);
  EXPECT_EQ(main().menus().MenueDateiZuletzt()->actions()[2]->text(), QStringLiteral("&3 m3.obj"));
  // The item's text has only the file name; the full path is in the tool tip.
  EXPECT_EQ(main().menus().MenueDateiZuletzt()->actions()[2]->toolTip(), written[2]);

  main().menus().MenueDateiZuletzt()->actions()[2]->trigger();
  WindowAccess::finishModelRead(main());
  // One triangle, so three edges.
  EXPECT_EQ(edgesOf(WindowAccess::currentModel(main()).points()), 3u);
  const QStringList now = readRecentModels(host.recentPath);
  ASSERT_EQ(now.size(), 8);
  // Opening an entry moves it to the front and pushes the former first one to second place; the
  // menu is renumbered to match.
  EXPECT_EQ(now[0], written[2]);
  EXPECT_EQ(now[1], written[0]);
  EXPECT_EQ(main().menus().MenueDateiZuletzt()->actions()[0]->text(), QStringLiteral("&1 m3.obj"));
}

// No list file has been written, which counts as an empty list and not as an error.
TEST_F(OpenModelTest, EmptyRecentListDisablesItsMenu) {
  createWindows();
  EXPECT_FALSE(main().menus().MenueDateiZuletzt()->isEnabled());
  EXPECT_TRUE(main().menus().MenueDateiZuletzt()->actions().isEmpty());
}

TEST_F(OpenModelTest, DroppedFileIsOpened) {
  createWindows();
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(kTetra)});
  // The events are sent to the window directly, in the order of a real drag: the enter event has
  // to be accepted before a drop can follow.
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&main(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&main(), &drop);
  // Gives an opening that the drop left to the event loop the chance to begin before the read is
  // waited for.
  processEvents();
  WindowAccess::finishModelRead(main());
  EXPECT_EQ(edgesOf(WindowAccess::currentModel(main()).points()), 6u);
  EXPECT_EQ(main().Register->currentIndex(), 1);
}

TEST_F(OpenModelTest, DropOfSomethingElseIsRefused) {
  createWindows();
  QMimeData data;
  data.setText(QStringLiteral("not a file"));
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  // Cleared first, so that an accepted event could only be the window's doing.
  enter.setAccepted(false);
  QCoreApplication::sendEvent(&main(), &enter);
  EXPECT_FALSE(enter.isAccepted());
}

TEST_F(OpenModelTest, RunningAnimationIsStoppedBeforeTheModelIsReplaced) {
  createWindows();
  main().adjustments().AnimateByInkr()->setChecked(true);
  // Fifty frames leave the animation far from its end when the model is opened at the third.
  main().adjustments().BildAnzahl()->setValue(50);
  watchFrames();
  std::vector<std::size_t> modelAtFrame;
  // Records the frames and, beside each, the size of the model shown at that moment. The entry is
  // made before the cube is opened, so the third one still counts the old model.
  main().renderObserver = [&](QWidget* target, const Pose& pose) {
    frames.push_back({target, pose});
    modelAtFrame.push_back(WindowAccess::currentModel(main()).points().Count());
    // Tests for exactly 3, so the file is opened only once although more frames follow.
    if (frames.size() == 3) WindowAccess::openModelFile(main(), kCube);  // between frames, as a drop would be
  };
  // Changing to the view page starts the animation and with it the frames.
  main().Register->setCurrentIndex(1);
  WindowAccess::finishModelRead(main());
  // The animation ended after its third frame; then the cube was read and
  // drawn (an increment animation again, from its start).
  ASSERT_GE(frames.size(), 4u);
  EXPECT_EQ(modelAtFrame[2], startCount());
  // The very next frame must already show the new model; a remaining frame of the old animation
  // would give the old count here.
  EXPECT_NE(modelAtFrame[3], startCount());
  EXPECT_EQ(edgesOf(WindowAccess::currentModel(main()).points()), 12u);
}

// Needs no window, only the caption table, and so does without the fixture.
TEST(OpenModelCaptions, ThreeLanguagesWithAcceleratorsThatClashWithNoneOfTheFileMenu) {
  for (Language language : {Language::English, Language::Deutsch, Language::Spanish}) {
    const Captions& c = captionsFor(language);
    std::vector<QChar> keys;
    for (const QString& caption : {c.menueDateiOeffnen, c.menueDateiZuletzt, c.menueDateiExportBild,
                                   c.menueDateiExportAnimation, c.menueDateiSpeichern, c.menueDateiBeenden}) {
      // The character after the ampersand is the accelerator. It is put in lower case because
      // Alt+O and Alt+o are the same key to the menu.
      const qsizetype amp = caption.indexOf(u'&');
      ASSERT_GE(amp, 0) << caption.toStdString();
      keys.push_back(caption[amp + 1].toLower());
    }
    // Compares each pair once; six captions give 15 pairs per language.
    for (std::size_t i = 0; i < keys.size(); ++i)
      for (std::size_t j = i + 1; j < keys.size(); ++j) EXPECT_NE(keys[i], keys[j]) << int(language);
  }
  EXPECT_EQ(captionsFor(Language::English).menueDateiOeffnen, QStringLiteral("&Open Model..."));
  EXPECT_EQ(captionsFor(Language::English).menueDateiZuletzt, QStringLiteral("Recent &Models"));
}

TEST_F(OpenModelTest, ItemsComeFirstInTheFileMenuWithCtrlO) {
  createWindows();
  const QList<QAction*> items = main().menus().MenueDatei()->actions();
  // A lower bound only, so items may be added at the end of the menu without touching this test.
  ASSERT_GE(items.size(), 5);
  EXPECT_EQ(items[0], main().menus().MenueDateiOeffnen());
  // A submenu appears in its parent's list through its menuAction, so that is what is compared.
  EXPECT_EQ(items[1], main().menus().MenueDateiZuletzt()->menuAction());
  EXPECT_EQ(items[2]->isSeparator(), true);
  EXPECT_EQ(items[3], main().menus().MenueDateiExportBild());
  EXPECT_EQ(main().menus().MenueDateiOeffnen()->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
  // The two items take part in a language change like the older ones.
  main().ApplyLanguage(QStringLiteral("Spanish"));
  EXPECT_EQ(main().menus().MenueDateiOeffnen()->text(), QStringLiteral("A&brir modelo..."));
  EXPECT_EQ(main().menus().MenueDateiZuletzt()->title(), QStringLiteral("Modelos &recientes"));
}

}  // namespace
}  // namespace kelmo::test
