#include <QBuffer>
#include <QImageReader>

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

}  // namespace
}  // namespace kelmo
