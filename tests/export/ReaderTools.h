#pragma once
// Runs the real readers (rsvg-convert, pdftoppm, ffprobe) on written files.
#include <QImage>
#include <QString>
#include <QStringList>

namespace kelmo::test {

// Output of a finished program, or an empty string with *ok false.
QString RunTool(const QString& program, const QStringList& arguments, bool* ok);

// The picture as the reader draws it; null when the reader failed.
QImage SvgAsImage(const QString& svgPath, const QString& scratchFolder);
QImage PdfAsImage(const QString& pdfPath, const QString& scratchFolder);

struct VideoFacts {
  int frames = 0;
  int width = 0;
  int height = 0;
  QString codec;
};
// ffprobe's count of decoded frames and the stream's size and codec.
VideoFacts ProbeVideo(const QString& path);

bool HaveTool(const QString& program);

}  // namespace kelmo::test
