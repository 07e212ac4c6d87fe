/*
 * Saves a test picture as BMP, reads it back through Qt and compares it pixel by pixel. The
 * remaining checks concern the file itself: the exact name, replacement of an existing file, no
 * leftovers in the folder, and an error text with the old file kept when saving fails. Each test
 * works in its own temporary folder.
 */
#include "render/PictureFile.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>

namespace kelmo {
namespace {

// Every channel value somewhere, on a size whose rows need padding in a BMP.
QImage Colourful() {
  QImage image(37, 23, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      image.setPixel(x, y, qRgb((x * 7) & 255, (y * 11) & 255, (x * y + 3) & 255));
  // Pure colours at known places expose swapped channels: with red and blue exchanged, the first
  // pixel would read back as blue.
  image.setPixel(0, 0, qRgb(255, 0, 0));
  image.setPixel(1, 0, qRgb(0, 255, 0));
  image.setPixel(2, 0, qRgb(255, 255, 0));
  return image;
}

void ExpectSamePicture(const QString& path, const QImage& want) {
  // BMP is requested by name because the path may end in .png or have no extension.
  QImageReader reader(path, "BMP");
  const QImage got = reader.read().convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(got.isNull()) << reader.errorString().toStdString();
  ASSERT_EQ(got.size(), want.size());
  for (int y = 0; y < want.height(); ++y)
    for (int x = 0; x < want.width(); ++x) ASSERT_EQ(got.pixel(x, y), want.pixel(x, y)) << x << "," << y;
}

TEST(SavePictureBmpTest, SavesUnderExactlyTheGivenNameWithoutLoss) {
  QTemporaryDir dir;
  const QImage picture = Colourful();
  for (const char* name : {"picture.bmp", "no-extension", "other.png"}) {
    SCOPED_TRACE(name);
    const QString path = dir.filePath(name);
    QString error;
    ASSERT_TRUE(savePictureBmp(picture, path, &error)) << error.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.read(2), QByteArray("BM"));
    ExpectSamePicture(path, picture);
  }
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3)
      << "no extension added, no temporary file left";
}

TEST(SavePictureBmpTest, ReplacesAnExistingFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath("p.bmp");
  {
    // The inner scope closes the file, so its text is flushed to disk before the save replaces it.
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("not a picture");
  }
  QString error;
  ASSERT_TRUE(savePictureBmp(Colourful(), path, &error));
  ExpectSamePicture(path, Colourful());
}

TEST(SavePictureBmpTest, FailuresNameTheFileAndKeepTheOldOne) {
  QTemporaryDir dir;
  // The case without a picture aims at this file, whose contents must survive the failed save.
  const QString kept = dir.filePath("kept.bmp");
  {
    QFile old(kept);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
  }
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
  const struct {
    const char* name;
    QString path;
    QImage picture;
  } cases[] = {
      {"missing folder", dir.filePath("missing/p.bmp"), Colourful()},
      {"a folder in the way", dir.filePath("folder"), Colourful()},
      {"no picture yet", kept, QImage()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QString error;
    EXPECT_FALSE(savePictureBmp(c.picture, c.path, &error));
    EXPECT_TRUE(error.contains(QFileInfo(c.path).absoluteFilePath())) << error.toStdString();
    // The path alone cannot satisfy this; 30 more characters leave room for a reason.
    EXPECT_GT(error.size(), c.path.size() + 30) << error.toStdString();
  }
  QFile old(kept);
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_EQ(old.readAll(), QByteArray("old"));
}

}  // namespace
}  // namespace kelmo
