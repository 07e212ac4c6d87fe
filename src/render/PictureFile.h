#pragma once
#include <QImage>
#include <QString>

#include "fileio/FileProblem.h"

namespace kelmo {

// Saves the picture as a BMP under exactly this name (no extension added),
// through a temporary file, so a failed write leaves an old file intact.
// On failure `problem` names the file and the reason.
bool savePictureBmp(const QImage& picture, const QString& path, FileProblem& problem);
// The same with the problem's English sentence in *errorMessage (when given).
bool savePictureBmp(const QImage& picture, const QString& path, QString* errorMessage);

}  // namespace kelmo
