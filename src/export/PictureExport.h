#pragma once
// One picture drawn afresh at a chosen size and written as a file.
#include <atomic>
#include <optional>

#include <QImage>
#include <QSize>
#include <QString>

#include "export/ExportProblem.h"
#include "render/Renderer.h"

namespace kelmo {

enum class PictureFormat { Png, Bmp, Svg, Pdf, PostScript };

// By the file name's extension (.png, .bmp, .svg, .pdf, .ps; any letter case).
std::optional<PictureFormat> pictureFormatOf(const QString& path);

// SVG and PDF hold lines; a format woven pixel by pixel from the two pictures
// has none, and writing it to such a file is refused with this problem
// (empty when the format and the file agree).
ExportProblem vectorFileProblem(const RenderRequest& request, PictureFormat format, const QString& path);

// The raster picture of `request` on a surface of `size`.
QImage RenderedImage(const RenderRequest& request, QSize size);

// Writes the picture to `path`, through a temporary file, so a failure
// leaves no partial file and an existing one as it was. PNG and BMP hold the
// raster picture, SVG and PDF the same lines as vectors, PostScript the page
// the renderer writes. On failure *problem names the file and the reason.
// Once *cancel is set the file is given up, nothing is put in place and
// *problem says the export was cancelled.
bool writePicture(const RenderRequest& request, QSize size, const QString& path, PictureFormat format,
                  ExportProblem* problem, const std::atomic<bool>* cancel = nullptr);

// Writes the whole file through a temporary file beside it.
bool writeFileBytes(const QString& path, const QByteArray& bytes, ExportProblem* problem);

// The encoded bytes of an already drawn raster picture (PNG or BMP).
bool EncodeImage(const QImage& image, PictureFormat format, QByteArray* bytes);

}  // namespace kelmo
