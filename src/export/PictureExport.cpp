/*
 * Picks an output format from a file name and turns a render request into that file. writePicture
 * first refuses requests that cannot work, then draws. PNG, BMP, SVG and PDF are built completely
 * in memory and share one write step, while PostScript is written by its own writer during
 * rendering and returns early. Failures come back as false with an optional ExportProblem filled
 * in.
 */
#include "export/PictureExport.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>

#include "core/DisplayModes.h"
#include "export/OutputPlace.h"
#include "export/VectorFile.h"
#include "fileio/SafeFile.h"
#include "render/PostScriptWriter.h"

namespace kelmo {
namespace {

constexpr int kPngQuality = 85;  // Qt's scale: zlib level (100 - 85) * 9 / 91 = 1

}  // namespace

// Only the part after the last dot counts, so "a.png.PDF" is a PDF and a name without a dot gives
// nullopt.
std::optional<PictureFormat> pictureFormatOf(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("png")) return PictureFormat::Png;
  if (suffix == QLatin1String("bmp")) return PictureFormat::Bmp;
  if (suffix == QLatin1String("svg")) return PictureFormat::Svg;
  if (suffix == QLatin1String("pdf")) return PictureFormat::Pdf;
  if (suffix == QLatin1String("ps")) return PictureFormat::PostScript;
  return std::nullopt;
}

// PostScript passes as well as PNG and BMP, because only SVG and PDF are built from traced lines.
ExportProblem vectorFileProblem(const RenderRequest& request, PictureFormat format, const QString& path) {
  if (format != PictureFormat::Svg && format != PictureFormat::Pdf) return {};
  const DisplayModeRow& mode = displayModeOf(request.options);
  if (drawsAsVectors(mode.layout)) return {};
  return cannotWriteProblem(path, ExportProblem::Reason::Interleaved, QString::fromLatin1(mode.name));
}

QImage RenderedImage(const RenderRequest& request, QSize size) {
  QImage image(size, QImage::Format_RGB32);
  renderPicture(image, request, nullptr);
  return image;
}

// Every format other than Png is encoded as BMP, so callers must pass only the two raster formats.
bool EncodeImage(const QImage& image, PictureFormat format, QByteArray* bytes) {
  QBuffer buffer(bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format == PictureFormat::Png ? "PNG" : "BMP");
  // Line drawings on a plain background compress about as well at zlib's
  // fast levels as at its default, in a fraction of the time.
  if (format == PictureFormat::Png) writer.setQuality(kPngQuality);
  return writer.write(image);
}

namespace {

// Returns false in every case, so a caller can report the cancellation and leave in one statement.
bool Cancelled(const QString& path, ExportProblem* problem) {
  if (problem != nullptr) {
    *problem = ExportProblem{};
    problem->code = ExportProblem::Code::Cancelled;
    problem->file = ShownPath(path);
  }
  return false;
}

// A null flag means the caller offers no way to cancel.
bool Set(const std::atomic<bool>* flag) { return flag != nullptr && flag->load(); }

// Opens, writes and commits in that order. The target name is only taken over by commit, so
// leaving earlier keeps an existing file.
bool WriteBytes(const QString& path, const QByteArray& bytes, ExportProblem* problem,
                const std::atomic<bool>* cancel) {
  // A link under the name is replaced, as by every output.
  SafeFileWriter file(QFile::encodeName(path).toStdString(), LinkPolicy::Replace);
  const bool written =
      file.open() && file.write(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  // This is the last moment to give up: the flag is read after the bytes are written and before
  // commit, and a flag set later no longer matters.
  if (written && Set(cancel)) return Cancelled(path, problem);
  if (written && file.commit()) return true;
  if (problem != nullptr) {
    *problem = ExportProblem{};
    problem->code = ExportProblem::Code::CouldNotWrite;
    problem->file = path;
    problem->detail =
        file.reason().empty() ? QStringLiteral("unknown error") : QString::fromLocal8Bit(file.reason());
  }
  return false;
}

}  // namespace

bool writeFileBytes(const QString& path, const QByteArray& bytes, ExportProblem* problem) {
  return WriteBytes(path, bytes, problem, nullptr);
}

bool writePicture(const RenderRequest& request, QSize size, const QString& path, PictureFormat format,
                  ExportProblem* problem, const std::atomic<bool>* cancel) {
  // Tested before anything is drawn, so a refused mode costs no rendering and touches no file.
  if (ExportProblem refused = vectorFileProblem(request, format, path); !refused.empty()) {
    if (problem != nullptr) *problem = refused;
    return false;
  }
  if (!checkTargetFolder(path, problem)) return false;
  QByteArray bytes;
  switch (format) {
    case PictureFormat::Png:
    case PictureFormat::Bmp:
      if (!EncodeImage(RenderedImage(request, size), format, &bytes)) {
        if (problem != nullptr) *problem = cannotWriteProblem(path, ExportProblem::Reason::CannotEncode);
        return false;
      }
      break;
    case PictureFormat::Svg:
      bytes = svgDocument(TraceVectorPicture(request, size.width(), size.height()));
      break;
    case PictureFormat::Pdf:
      bytes = pdfDocument(TraceVectorPicture(request, size.width(), size.height()));
      break;
    // The writer produces the file while renderPicture runs, so this case returns by itself and
    // never reaches WriteBytes. The image is only the drawing surface and is dropped afterwards.
    case PictureFormat::PostScript: {
      PostScriptWriter writer(path);
      writer.stopWhen(cancel);
      QImage image(size, QImage::Format_RGB32);
      if (renderPicture(image, request, &writer)) return true;
      // Must come before the writer's error is reported: a set flag also makes rendering stop, and
      // the user should then see a cancellation and not a write failure.
      if (Set(cancel)) return Cancelled(path, problem);
      if (problem != nullptr) {
        *problem = ExportProblem{};
        problem->code = ExportProblem::Code::Stated;
        problem->detail = writer.errorString();
      }
      return false;
    }
  }
  // For the four in-memory formats this call is where the cancel flag is first read, after drawing
  // and encoding have finished.
  return WriteBytes(path, bytes, problem, cancel);
}

}  // namespace kelmo
