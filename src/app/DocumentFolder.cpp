/*
 * Tries the candidates in order and returns the first that passes its tests; `home` is the
 * fallback and goes back unchecked, even when empty.
 */
#include "app/DocumentFolder.h"

#include <QDir>
#include <QFileInfo>

namespace kelmo {

QString documentFolder(const QString& openedModel, const QString& startedIn, const QString& pictures,
                       const QString& home) {
  if (!openedModel.isEmpty()) {
    const QFileInfo model(openedModel);
    // The model file itself may be gone by now: its folder is what gets tested.
    if (QFileInfo(model.absolutePath()).isDir()) return model.absolutePath();
  }
  // A program started from a desktop menu may find itself in "/".
  if (!startedIn.isEmpty()) {
    const QFileInfo folder(startedIn);
    if (folder.isDir() && folder.isWritable() && !QDir(folder.absoluteFilePath()).isRoot())
      return folder.absoluteFilePath();
  }
  if (!pictures.isEmpty() && QFileInfo(pictures).isDir()) return QFileInfo(pictures).absoluteFilePath();
  return home;
}

}  // namespace kelmo
