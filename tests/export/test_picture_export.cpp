#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "ExportTestSupport.h"
#include "export/PictureExport.h"

namespace kelmo {
namespace {

// Every PNG the program writes (a picture, numbered frames, the command
// line) is encoded here; stored uncompressed, a full-HD line drawing is 6 MB.
TEST(PictureExportTest, APngOfAFullHdLineDrawingIsCompressedAndReadsBackExactly) {
  for (const char* mode : {"flat", "red-green", "prism"}) {
    SCOPED_TRACE(mode);
    const QImage image = RenderedImage(test::DefaultRequest(test::ModeNamed(mode), 1920, 1080), {1920, 1080});
    QByteArray bytes;
    ASSERT_TRUE(EncodeImage(image, PictureFormat::Png, &bytes));
    EXPECT_LT(bytes.size(), 300 * 1024);
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "PNG");
    EXPECT_EQ(reader.read().convertToFormat(QImage::Format_RGB32), image);
  }
}

// A stop signal while a picture is written: whatever the format, the file
// there before stays as it was and nothing else is left in the folder.
TEST(PictureExportTest, ACancelledPictureLeavesTheOldFileAndNothingElse) {
  const std::atomic<bool> cancelled{true};
  for (const char* name : {"p.png", "p.bmp", "p.svg", "p.pdf", "p.ps"}) {
    SCOPED_TRACE(name);
    QTemporaryDir dir;
    const QString path = dir.filePath(QLatin1String(name));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the picture before");
    old.close();
    ExportProblem problem;
    EXPECT_FALSE(writePicture(test::DefaultRequest(test::ModeNamed("prism"), 96, 64), {96, 64}, path,
                              *pictureFormatOf(path), &problem, &cancelled));
    EXPECT_EQ(problem.code, ExportProblem::Code::Cancelled);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("the picture before"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QLatin1String(name)});
  }
}

}  // namespace
}  // namespace kelmo
