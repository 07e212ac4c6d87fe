/*
 * Exports a short animation of twelve poses and compares what lands in the folder with pictures
 * rendered or written one at a time from the same poses. TwelveFrames builds the request, a test
 * changes the fields it is about, and the export runs through RunExport, or directly where
 * progress or cancelling matters. Tests that write files use a temporary folder and mostly list it
 * afterwards, so a stray or missing file shows up as well as a wrong picture.
 */
#include "export/AnimationExport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "ExportTestSupport.h"
#include "ReaderTools.h"
#include "export/PictureExport.h"
#include "render/BandedRenderer.h"

namespace kelmo {
namespace {

using namespace kelmo::test;

constexpr int kFrames = 12;

// Frame 1 keeps the view's own pose and later ones turn from it: frame 3 has yaw +60 and roll -15,
// frame 12 has yaw +330 and roll -82.5. The offsets are taken from the view's pose each time, not
// added up from frame to frame. The first and last frame are left at their defaults, which the
// tests expect to mean the whole animation.
AnimationExportRequest TwelveFrames(const QString& output, const char* mode = "red-green") {
  AnimationExportRequest r;
  r.view = DefaultRequest(ModeNamed(mode), 64, 48);
  for (int k = 0; k < kFrames; ++k) {
    Pose pose = r.view.pose;
    pose.Yaw += 30.0 * k;
    pose.Roll -= 7.5 * k;
    r.poses.push_back(pose);
  }
  r.size = QSize(64, 48);
  r.output = output;
  return r;
}

// The reference for one frame. Frames are numbered from 1 but poses are indexed from 0, so frame 4
// takes poses[3]; 0 or a number past the last pose would read outside the vector. The view is
// copied, so the request itself keeps its pose.
QImage SinglePicture(const AnimationExportRequest& r, int frame) {
  RenderRequest one = r.view;
  one.pose = r.poses[static_cast<std::size_t>(frame - 1)];
  return RenderedImage(one, r.size);
}

// Every entry of the folder, hidden ones included.
QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                QDir::Name);
}

// For tests that need neither progress nor cancelling: the callback is empty and the flag stays
// false for the whole call.
ExportOutcome RunExport(const AnimationExportRequest& r) {
  const std::atomic<bool> noCancel{false};
  return ExportAnimation(r, {}, noCancel);
}

TEST(AnimationExportTest, NumberedFramesAreTheSinglePicturesOfTheirPoses) {
  QTemporaryDir dir;
  const AnimationExportRequest r = TwelveFrames(dir.filePath(QStringLiteral("f{frame:3}.png")));
  std::vector<int> reported;
  const std::atomic<bool> noCancel{false};
  // The callback writes to a plain vector without a lock, so this test relies on reports that do
  // not overlap. It also expects them one by one in rising order, whichever frame was drawn first.
  const ExportOutcome out = ExportAnimation(
      r,
      [&](const ExportProgress& p) {
        EXPECT_EQ(p.total, kFrames);
        reported.push_back(p.done);
      },
      noCancel);
  ASSERT_TRUE(out.ok) << out.message.toStdString();
  EXPECT_EQ(reported, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  QStringList expected;
  for (int k = 1; k <= kFrames; ++k) expected << QStringLiteral("f%1.png").arg(k, 3, 10, QLatin1Char('0'));
  EXPECT_EQ(Entries(dir.path()), expected) << "twelve frames and no temporary left";
  for (int k = 1; k <= kFrames; ++k) {
    SCOPED_TRACE(k);
    // QImage's comparison treats different pixel formats as unequal, so the loaded file is brought
    // to RGB32 before it is compared.
    const QImage frame = QImage(dir.filePath(expected[k - 1])).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(frame, SinglePicture(r, k));
  }
  // Without this check, an export that drew the same pose twelve times could pass if the reference
  // pictures were also alike.
  EXPECT_NE(SinglePicture(r, 1), SinglePicture(r, 2)) << "the poses differ";
}

// A model big enough to be drawn in bands on the program's pool: the
// export's workers share that pool, and one that finds it busy draws its
// frame alone.
TEST(AnimationExportTest, FramesOfAModelDrawnInBandsAreItsSinglePictures) {
  // Whole copies are added until the count reaches the threshold, so the final size may pass it by
  // part of a copy. The loop ends because BundledModel has at least 100 entries. The request holds
  // a pointer to this list, which therefore has to outlive it.
  TObjectDataList big;
  // Copies of the bundled model, each a little further off, so that they
  // cross the bands apart.
  for (double shift = 0; big.Count() < kBandedFromEntries; shift += 3)
    for (std::size_t i = 0; i < BundledModel().Count(); ++i) {
      TModelPoint p = BundledModel()[i];
      // Pen-up entries are copied unchanged; the others move by 0 in the first copy, 3 in the
      // second, 6 in the third.
      if (!p.isPenUp()) p.X += shift;
      big.Add(p);
    }
  QTemporaryDir dir;
  AnimationExportRequest r = TwelveFrames(dir.filePath(QStringLiteral("f{frame}.bmp")));
  r.view.model = &big;
  // The screen size and the picture size are set together, since TwelveFrames gave both as 64 by
  // 48.
  r.view.screenWidth = 320;
  r.view.screenHeight = 240;
  r.size = QSize(320, 240);
  r.lastFrame = 4;
  // With fewer threads than the four frames, at least one worker has to draw more than one frame.
  r.threads = 3;
  const ExportOutcome out = RunExport(r);
  ASSERT_TRUE(out.ok) << out.message.toStdString();
  for (int k = 1; k <= 4; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(QImage(dir.filePath(QStringLiteral("f%1.bmp").arg(k))).convertToFormat(QImage::Format_RGB32),
              SinglePicture(r, k));
  }
}

TEST(AnimationExportTest, AFrameRangeWritesOnlyThoseFramesNumberedAsInTheWhole) {
  QTemporaryDir dir;
  AnimationExportRequest r = TwelveFrames(dir.filePath(QStringLiteral("f{frame}.bmp")), "flat");
  // Both ends belong to the range, so 4 to 6 makes three files. They keep the numbers and poses of
  // the whole animation: the first file is f4.bmp, drawn from poses[3], not f1.bmp.
  r.firstFrame = 4;
  r.lastFrame = 6;
  const ExportOutcome out = RunExport(r);
  ASSERT_TRUE(out.ok) << out.message.toStdString();
  EXPECT_EQ(Entries(dir.path()),
            (QStringList{QStringLiteral("f4.bmp"), QStringLiteral("f5.bmp"), QStringLiteral("f6.bmp")}));
  for (int k = 4; k <= 6; ++k)
    EXPECT_EQ(QImage(dir.filePath(QStringLiteral("f%1.bmp").arg(k))).convertToFormat(QImage::Format_RGB32),
              SinglePicture(r, k));
}

// Any format a single picture takes is a frame format, under every spelling
// of the placeholder; each frame is the file the single picture of its pose
// would be, and a reader takes it.
TEST(AnimationExportTest, EveryPictureFormatMakesFramesThatAreItsSinglePictures) {
  const struct {
    const char* pattern;
    const char* third;  // the name of frame 3
  } cases[] = {
      {"f{frame:03}.png", "f003.png"}, {"f%d.bmp", "f3.bmp"},    {"f%02d.svg", "f03.svg"},
      {"f{frame:2}.pdf", "f03.pdf"},   {"f{frame}.ps", "f3.ps"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    QTemporaryDir dir;
    AnimationExportRequest r = TwelveFrames(dir.filePath(QLatin1String(c.pattern)), "red-blue");
    r.lastFrame = 3;
    const ExportOutcome out = RunExport(r);
    ASSERT_TRUE(out.ok) << out.message.toStdString();
    // The list of written files follows the frame order, so index 2 is frame 3.
    ASSERT_EQ(out.written.size(), 3);
    EXPECT_EQ(Entries(dir.path()).size(), 3);
    const QString third = dir.filePath(QLatin1String(c.third));
    ASSERT_EQ(out.written[2], third);
    RenderRequest pose3 = r.view;
    pose3.pose = r.poses[2];
    // The suffix comes from the exported frame, so pictureFormatOf picks the format for the
    // reference by the same ending.
    const QString single = dir.filePath(QStringLiteral("single/one.") + QFileInfo(third).suffix());
    // This folder is made after the entries were counted; made earlier, it would be a fourth entry
    // beside the three frames.
    QDir(dir.path()).mkdir(QStringLiteral("single"));
    ExportProblem problem;
    ASSERT_TRUE(writePicture(pose3, r.size, single, *pictureFormatOf(single), &problem))
        << EnglishText(problem).toStdString();
    QFile frame(third), picture(single);
    ASSERT_TRUE(frame.open(QIODevice::ReadOnly) && picture.open(QIODevice::ReadOnly));
    // The bytes are compared, not the pixels, which works for the vector formats too. A writer
    // that put the file's own name into its output would fail here, because the two names differ.
    EXPECT_EQ(frame.readAll(), picture.readAll());
  }
}

TEST(AnimationExportTest, PostScriptFramesAreReadByGhostscript) {
  if (!HaveTool(QStringLiteral("gs"))) GTEST_SKIP() << "gs missing";
  QTemporaryDir dir;
  AnimationExportRequest r = TwelveFrames(dir.filePath(QStringLiteral("f%02d.ps")), "prism");
  // With the last frame left at its default the range runs to the end, so frames 11 and 12 are
  // written.
  r.firstFrame = 11;
  const ExportOutcome out = RunExport(r);
  ASSERT_TRUE(out.ok) << out.message.toStdString();
  EXPECT_EQ(Entries(dir.path()), (QStringList{QStringLiteral("f11.ps"), QStringLiteral("f12.ps")}));
  for (const QString& name : out.written) {
    bool ok = false;
    // The bbox device interprets the page and writes no picture file, so the test rests on
    // Ghostscript finishing with exit code 0.
    const QString box = RunTool(QStringLiteral("gs"),
                                {QStringLiteral("-q"), QStringLiteral("-dBATCH"), QStringLiteral("-dNOPAUSE"),
                                 QStringLiteral("-dSAFER"), QStringLiteral("-sDEVICE=bbox"), name},
                                &ok);
    EXPECT_TRUE(ok) << name.toStdString();
  }
}

TEST(AnimationExportTest, VideosHoldEveryFrameAtTheirSize) {
  if (!HaveTool(QStringLiteral("ffprobe"))) GTEST_SKIP() << "ffprobe missing";
  const struct {
    const char* name;
    const char* codec;
  } cases[] = {{"clip.mp4", "h264"}, {"clip.webm", "vp9"}, {"clip.gif", "gif"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    const QString path = dir.filePath(QLatin1String(c.name));
    const ExportOutcome out = RunExport(TwelveFrames(path));
    ASSERT_TRUE(out.ok) << out.message.toStdString();
    EXPECT_EQ(Entries(dir.path()), QStringList{QLatin1String(c.name)});
    // A failed probe gives zeros and an empty codec name, so the checks below fail and do not pass
    // by accident.
    const VideoFacts facts = ProbeVideo(path);
    EXPECT_EQ(facts.codec, QLatin1String(c.codec));
    EXPECT_EQ(facts.frames, kFrames);
    EXPECT_EQ(facts.width, 64);
    EXPECT_EQ(facts.height, 48);
    struct stat written {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &written), 0);
    // The process mask can be read only by setting it, so it is set to 0 and put back at once.
    // With a mask of 022 the expected mode is 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(written.st_mode & 0777, 0666 & ~mask) << "the mode of a new file, not the temporary's";
  }
}

TEST(AnimationExportTest, FailuresWriteNothingAndSayWhy) {
  QTemporaryDir dir;
  const QString readOnly = dir.filePath(QStringLiteral("locked"));
  QDir().mkdir(readOnly);
  // The owner may list and enter the folder but not create anything in it.
  QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner);
  // Permissions do not stop root; /proc takes no new files from anyone.
  const QString refusing = ::geteuid() == 0 ? QStringLiteral("/proc") : readOnly;
  const struct {
    const char* name;
    QString output;
    QSize size;
    const char* reason;
  } cases[] = {
      {"missing folder", dir.filePath(QStringLiteral("no/such/f{frame}.png")), {64, 48}, "does not exist"},
      {"missing folder, video", dir.filePath(QStringLiteral("no/clip.mp4")), {64, 48}, "does not exist"},
      {"folder refuses files", refusing + QStringLiteral("/f{frame}.png"), {64, 48}, ""},
      {"folder refuses files, video", refusing + QStringLiteral("/clip.webm"), {64, 48}, ""},
      {"bad pattern", dir.filePath(QStringLiteral("f{frame:x}.png")), {64, 48}, "1 to 9"},
      {"pattern of no picture format",
       dir.filePath(QStringLiteral("f{frame}.tiff")),
       {64, 48},
       ".png, .bmp, .svg, .pdf or .ps"},
      {"neither pattern nor video",
       dir.filePath(QStringLiteral("clip.avi")),
       {64, 48},
       ".mp4, .webm or .gif"},
      {"odd size for MP4", dir.filePath(QStringLiteral("clip.mp4")), {63, 48}, "even width and height"},
      {"size too large", dir.filePath(QStringLiteral("clip.gif")), {8193, 48}, "8192"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AnimationExportRequest r = TwelveFrames(c.output);
    // This changes the size of the output and leaves the view's screen at 64 by 48. A width of 63
    // is refused for MP4 because it is odd, and 8193 is one pixel past the limit.
    r.size = c.size;
    const ExportOutcome out = RunExport(r);
    EXPECT_FALSE(out.ok);
    EXPECT_FALSE(out.cancelled);
    EXPECT_FALSE(out.message.isEmpty());
    EXPECT_TRUE(out.message.contains(QLatin1String(c.reason))) << out.message.toStdString();
    // The cases share one folder, so a file left by any of them would fail this check; "locked"
    // was made by the test itself.
    EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("locked")});
    EXPECT_TRUE(Entries(readOnly).isEmpty());
  }
}

// The limits the dialog, --help and the README give: sides up to 8192
// pixels, 1 to 240 frames per second, both ends included.
TEST(AnimationExportTest, RequestsAtTheLimitsRunAndOnePastThemAreRefused) {
  QTemporaryDir dir;
  using Code = ExportProblem::Code;
  // A refused row breaks one limit and keeps the other values valid, so the returned code shows
  // which check answered.
  const struct {
    QSize size;
    int fps;
    Code code;
  } cases[] = {{{8192, 8192}, 25, Code::None},      {{8193, 48}, 25, Code::SizeOutside},
               {{64, 8193}, 25, Code::SizeOutside}, {{0, 48}, 25, Code::SizeOutside},
               {{64, 48}, 240, Code::None},         {{64, 48}, 241, Code::FrameRateOutside},
               {{64, 48}, 1, Code::None},           {{64, 48}, 0, Code::FrameRateOutside}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size.width() << "x" << c.size.height() << " at " << c.fps);
    AnimationExportRequest r = TwelveFrames(dir.filePath(QStringLiteral("f{frame}.png")));
    r.size = c.size;
    r.fps = c.fps;
    // The request is checked here without being exported, so the 8192 by 8192 row does not go
    // through RunExport. The frame rate limits are expected to hold for numbered pictures too, not
    // just for videos.
    EXPECT_EQ(exportRequestProblem(r).code, c.code);
  }
}

// Progress reports frame 6 of 12 (or 12), then the cancel comes: nothing new
// is left and what was there before is untouched.
TEST(AnimationExportTest, ACancelHalfWayLeavesOnlyWhatWasThereBefore) {
  // Also a cancel that comes with the last frame, while the video's end is
  // still to be written and nothing is in place yet.
  const struct {
    const char* name;
    int cancelAt;
  } cases[] = {{"f{frame:2}.png", 6}, {"clip.mp4", 6}, {"f{frame:2}.png", kFrames}, {"clip.mp4", kFrames}};
  for (const auto& c : cases) {
    const char* name = c.name;
    const int cancelAt = c.cancelAt;
    SCOPED_TRACE(std::string(name) + " cancelled at frame " + std::to_string(cancelAt));
    QTemporaryDir dir;
    // The older file has a name the export itself would use: frame 1 of "f{frame:2}.png" is
    // f01.png. An export that put its result in place too early would overwrite it.
    const QString existing =
        dir.filePath(QLatin1String(name).contains(QLatin1String("{")) ? QStringLiteral("f01.png")
                                                                      : QStringLiteral("clip.mp4"));
    {
      // The inner scope closes the file, so its contents are written out before the export starts.
      QFile old(existing);
      ASSERT_TRUE(old.open(QIODevice::WriteOnly));
      old.write("old contents");
    }
    std::atomic<bool> cancel{false};
    int lastReported = 0;
    const ExportOutcome out = ExportAnimation(
        TwelveFrames(dir.filePath(QLatin1String(name))),
        [&](const ExportProgress& p) {
          lastReported = p.done;
          // The flag is set from inside the progress report, so the export has to notice it after
          // the callback returns. At frame 12 no later frame is left at which it could be noticed.
          if (p.done == cancelAt) cancel = true;
        },
        cancel);
    EXPECT_FALSE(out.ok);
    EXPECT_TRUE(out.cancelled);
    EXPECT_TRUE(out.message.contains(QLatin1String("cancelled"))) << out.message.toStdString();
    // No further progress may be reported once the cancel is set, even if other frames were
    // already being drawn.
    EXPECT_EQ(lastReported, cancelAt);
    EXPECT_EQ(Entries(dir.path()), QStringList{QFileInfo(existing).fileName()});
    QFile old(existing);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old contents"));
  }
}

// A frame that cannot be moved into place (its name is taken by a folder)
// takes the frames already moved back out, and the older files return.
TEST(AnimationExportTest, AFailedMoveIntoPlacePutsTheOlderFilesBack) {
  QTemporaryDir dir;
  for (int k : {1, 2}) {
    // Frames 1 and 2 get older files to restore, while frames 4 to 12 have none and must leave
    // nothing behind.
    QFile old(dir.filePath(QStringLiteral("f%1.png").arg(k)));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old frame");
  }
  // The inner folder keeps f3.png from being empty, so it cannot be removed as an empty folder to
  // make room for the frame.
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("f3.png/inside")));
  const ExportOutcome out = RunExport(TwelveFrames(dir.filePath(QStringLiteral("f{frame}.png"))));
  EXPECT_FALSE(out.ok);
  EXPECT_TRUE(out.message.contains(QStringLiteral("f3.png"))) << out.message.toStdString();
  // f3.png in this list is the folder made above, not a frame.
  EXPECT_EQ(Entries(dir.path()),
            (QStringList{QStringLiteral("f1.png"), QStringLiteral("f2.png"), QStringLiteral("f3.png")}));
  for (int k : {1, 2}) {
    QFile old(dir.filePath(QStringLiteral("f%1.png").arg(k)));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old frame"));
  }
}

}  // namespace
}  // namespace kelmo
