#include "render/PictureFile.h"

#include <string>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>

#include "fileio/SafeFile.h"

namespace kelmo {

bool savePictureBmp(const QImage& picture, const QString& path, QString* errorMessage) {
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
  // The user picked the name: a link there is followed, as everywhere.
  std::string error;
  if (writeFileSafely(QFile::encodeName(path).toStdString(),
                      std::string_view(bytes.constData(), std::size_t(bytes.size())), LinkPolicy::Follow,
                      &error))
    return true;
  if (errorMessage != nullptr) *errorMessage = QString::fromLocal8Bit(error);
  return false;
}

}  // namespace kelmo
