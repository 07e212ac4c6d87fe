#pragma once
#include <QImage>
#include <QString>

namespace kelmo {

// Saves the picture as a BMP under exactly this name (no extension added),
// through a temporary file, so a failed write leaves an old file intact.
// On failure errorMessage names the file and the reason.
bool savePictureBmp(const QImage& picture, const QString& path, QString* errorMessage);

}  // namespace kelmo
