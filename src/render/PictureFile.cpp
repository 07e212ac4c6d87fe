/*
 * Encodes a picture as BMP in memory and hands the finished bytes to writeFileSafely, so an
 * encoding failure returns before anything is written under the target name. The overload taking a
 * FileProblem does the work; the one taking a string calls it and turns the problem into English
 * text.
 */
#include "render/PictureFile.h"

#include <string>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>

#include "fileio/SafeFile.h"

namespace kelmo {

bool savePictureBmp(const QImage& picture, const QString& path, FileProblem& problem) {
  // Made absolute for the messages only; the write below uses path as given.
  const std::string shownPath = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).toStdString();
  if (picture.isNull()) {
    problem =
        FileProblem{FileProblem::Code::CannotSavePicture, FileProblem::Reason::NoPicture, shownPath, {}};
    return false;
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // The format is given explicitly: the name may carry any extension or none.
  QImageWriter writer(&buffer, "BMP");
  if (!writer.write(picture)) {
    problem = FileProblem{FileProblem::Code::CannotSavePicture, FileProblem::Reason::System, shownPath,
                          writer.errorString().toStdString()};
    return false;
  }
  // A link under the name is replaced, as by every output.
  return writeFileSafely(QFile::encodeName(path).toStdString(),
                         std::string_view(bytes.constData(), std::size_t(bytes.size())), LinkPolicy::Replace,
                         problem);
}

bool savePictureBmp(const QImage& picture, const QString& path, QString* errorMessage) {
  FileProblem problem;
  if (savePictureBmp(picture, path, problem)) return true;
  // The caller's string is set only on failure, so success leaves its old content.
  if (errorMessage != nullptr) *errorMessage = QString::fromStdString(EnglishText(problem));
  return false;
}

}  // namespace kelmo
