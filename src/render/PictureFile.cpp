#include "render/PictureFile.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

namespace kelmo {

bool SavePictureBmp(const QImage& picture, const QString& path, QString* errorMessage) {
  const auto failure = [&](const QString& reason) {
    if (errorMessage != nullptr) {
      *errorMessage = QStringLiteral("Cannot save the picture \"%1\": %2")
                          .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()), reason);
    }
    return false;
  };
  if (picture.isNull()) return failure(QStringLiteral("there is no picture yet"));
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return failure(file.errorString());
  // The format is given explicitly: the name may carry any extension or none.
  QImageWriter writer(&file, "BMP");
  if (!writer.write(picture)) {
    const QString reason = file.error() != QFileDevice::NoError ? file.errorString() : writer.errorString();
    return failure(reason);
  }
  if (!file.commit()) return failure(file.errorString());
  return true;
}

}  // namespace kelmo
