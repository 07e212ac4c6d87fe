#include "render/PictureFile.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>

#include "platform/SafeFile.h"

namespace kelmo {

bool SavePictureBmp(const QImage& picture, const QString& path, QString* errorMessage) {
  const QString shownPath = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
  if (picture.isNull()) {
    if (errorMessage != nullptr)
      *errorMessage =
          QStringLiteral("Cannot save the picture \"%1\": there is no picture yet.").arg(shownPath);
    return false;
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // The format is given explicitly: the name may carry any extension or none.
  QImageWriter writer(&buffer, "BMP");
  if (!writer.write(picture)) {
    if (errorMessage != nullptr)
      *errorMessage =
          QStringLiteral("Cannot save the picture \"%1\": %2.").arg(shownPath, writer.errorString());
    return false;
  }
  return writeFileSafely(path, bytes, errorMessage);
}

}  // namespace kelmo
