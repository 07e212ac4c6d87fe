/*
 * Runs outside programs on exported files and turns their results into images or numbers that
 * tests can compare. The readers all go through RunTool, whose ok flag decides between a real
 * result and a null image or zeroed facts.
 */
#include "ReaderTools.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

namespace kelmo::test {

bool HaveTool(const QString& program) { return !QStandardPaths::findExecutable(program).isEmpty(); }

QString RunTool(const QString& program, const QStringList& arguments, bool* ok) {
  QProcess process;
  process.start(program, arguments);
  // False when the program could not be started or ran longer than 60 seconds; the exit status and
  // code mean something only after a finished run.
  const bool finished = process.waitForFinished(60000);
  *ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
  return *ok ? QString::fromUtf8(process.readAllStandardOutput()) : QString();
}

QImage SvgAsImage(const QString& svgPath, const QString& scratchFolder) {
  // The name is fixed, so a second call with the same scratch folder overwrites the first picture.
  const QString png = QDir(scratchFolder).filePath(QStringLiteral("rsvg-out.png"));
  bool ok = false;
  RunTool(QStringLiteral("rsvg-convert"), {QStringLiteral("-o"), png, svgPath}, &ok);
  return ok ? QImage(png).convertToFormat(QImage::Format_RGB32) : QImage();
}

QImage PdfAsImage(const QString& pdfPath, const QString& scratchFolder) {
  // pdftoppm adds ".png" to this stem itself, and -singlefile keeps it from adding a page number
  // as well.
  const QString stem = QDir(scratchFolder).filePath(QStringLiteral("pdftoppm-out"));
  bool ok = false;
  // One point of the page is one pixel of the picture at 72 dpi.
  RunTool(QStringLiteral("pdftoppm"),
          {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-singlefile"),
           pdfPath, stem},
          &ok);
  return ok ? QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32) : QImage();
}

VideoFacts ProbeVideo(const QString& path) {
  bool ok = false;
  const QString out =
      RunTool(QStringLiteral("ffprobe"),
              {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
               QStringLiteral("-select_streams"), QStringLiteral("v:0"), QStringLiteral("-show_entries"),
               QStringLiteral("stream=codec_name,width,height,nb_read_frames"), QStringLiteral("-of"),
               QStringLiteral("default=noprint_wrappers=1"), path},
              &ok);
  VideoFacts facts;
  // After a failed run the output is empty, the loop does nothing and the facts stay zero. A line
  // such as "width=64" splits into key "width" and value "64".
  for (const QString& line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    const QString key = line.section(QLatin1Char('='), 0, 0), value = line.section(QLatin1Char('='), 1);
    if (key == QLatin1String("codec_name")) facts.codec = value;
    if (key == QLatin1String("width")) facts.width = value.toInt();
    if (key == QLatin1String("height")) facts.height = value.toInt();
    if (key == QLatin1String("nb_read_frames")) facts.frames = value.toInt();
  }
  return facts;
}

}  // namespace kelmo::test
