// One rule for what stands under an output's name, whatever the kind of
// output: a FIFO (or device, or socket) is refused and left as it is; a
// symbolic link is replaced by the new file, and what it points at is never
// written.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "ExportTestSupport.h"
#include "export/AnimationExport.h"
#include "export/PictureExport.h"

namespace kelmo {
namespace {

using namespace kelmo::test;

// Writes `output` (a picture, or with `frames` an animation of two frames)
// and gives the error message, empty when it was written.
QString Write(const QString& output, bool frames) {
  const RenderRequest view = DefaultRequest(ModeNamed("red-green"), 64, 48);
  if (!frames) {
    ExportProblem problem;
    return writePicture(view, QSize(64, 48), output, *pictureFormatOf(output), &problem)
               ? QString()
               : EnglishText(problem);
  }
  AnimationExportRequest r;
  r.view = view;
  r.poses = {view.pose, view.pose};
  r.poses[1].Yaw += 30;
  r.size = QSize(64, 48);
  r.output = output;
  const std::atomic<bool> noCancel{false};
  const ExportOutcome out = ExportAnimation(r, {}, noCancel);
  return out.ok ? QString() : out.message;
}

struct OutputKind {
  const char* output;  // the name given
  const char* target;  // the file whose name is in the way (a frame's, for a pattern)
  bool frames;
};

const OutputKind kKinds[] = {
    {"p.png", "p.png", false},    {"p.bmp", "p.bmp", false},      {"p.svg", "p.svg", false},
    {"p.pdf", "p.pdf", false},    {"p.ps", "p.ps", false},        {"f{frame}.png", "f2.png", true},
    {"f%02d.ps", "f02.ps", true}, {"clip.mp4", "clip.mp4", true}, {"clip.gif", "clip.gif", true},
};

QByteArray Contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(OutputTargetTest, AFifoUnderTheNameIsRefusedAndLeftAsItIs) {
  for (const OutputKind& k : kKinds) {
    SCOPED_TRACE(k.output);
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QLatin1String(k.target));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QString error = Write(dir.filePath(QLatin1String(k.output)), k.frames);
    EXPECT_EQ(
        error,
        QStringLiteral("Cannot write \"%1\": it is not a regular file.").arg(QDir::toNativeSeparators(fifo)));
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        QStringList{QLatin1String(k.target)});
  }
}

TEST(OutputTargetTest, ALinkUnderTheNameIsReplacedAndWhatItPointsAtKept) {
  for (const bool dangling : {false, true}) {
    for (const OutputKind& k : kKinds) {
      SCOPED_TRACE(std::string(k.output) + (dangling ? ", dangling link" : ", link to a file"));
      QTemporaryDir dir;
      const QString precious = dir.filePath(QStringLiteral("precious.txt"));
      if (!dangling) {
        QFile file(precious);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the user's own words");
      }
      const QString link = dir.filePath(QLatin1String(k.target));
      ASSERT_EQ(::symlink("precious.txt", QFile::encodeName(link).constData()), 0);
      const QString error = Write(dir.filePath(QLatin1String(k.output)), k.frames);
      ASSERT_TRUE(error.isEmpty()) << error.toStdString();
      EXPECT_FALSE(QFileInfo(link).isSymLink());
      EXPECT_TRUE(QFileInfo(link).isFile());
      EXPECT_GT(QFileInfo(link).size(), 0);
      if (dangling) {
        EXPECT_FALSE(QFileInfo::exists(precious)) << "the link's target was created";
      } else {
        EXPECT_EQ(Contents(precious), QByteArray("the user's own words"));
      }
    }
  }
}

}  // namespace
}  // namespace kelmo
