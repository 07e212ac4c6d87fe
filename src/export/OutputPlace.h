#pragma once
// Where an export writes before its result is complete: a temporary file or
// folder beside the target, in the same folder so the final rename stays on
// one file system. Whatever was not committed is removed on destruction, so a
// failed or cancelled export leaves nothing behind and an existing target
// untouched.
#include <QString>
#include <QStringList>

#include "export/ExportProblem.h"

namespace kelmo {

// Checks that the folder of `target` exists and is writable and that no
// folder, FIFO, device or socket stands under the target's name; on failure
// *problem names the target and the reason. A symbolic link there is no
// obstacle: every output replaces the link itself, never what it points at.
bool checkTargetFolder(const QString& target, ExportProblem* problem);

// The same for one more file of the same folder, once checkTargetFolder
// passed: what stands under its name.
bool checkTargetName(const QString& target, ExportProblem* problem);

class TemporaryFile {
 public:
  explicit TemporaryFile(QString target);
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  bool create(ExportProblem* problem);  // makes the empty temporary file
  const QString& path() const { return temporary_; }
  bool commit(ExportProblem* problem);  // renames it onto the target

 private:
  QString target_, temporary_;
};

// Numbered frames: written into a hidden folder beside their targets, then
// moved into place one by one only after every frame was written. Should a
// move fail, the frames moved so far are taken back out of place again.
class TemporaryFolder {
 public:
  explicit TemporaryFolder(QString targetFolder);
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  bool create(ExportProblem* problem);
  // The temporary path for the file that is to end up as `target`.
  QString pathFor(const QString& target) const;
  // Writes the frame for `target` into the folder and onto the disk. Safe to
  // call from several threads for different targets.
  bool writeFrame(const QString& target, const QByteArray& bytes, ExportProblem* problem) const;
  const QString& path() const { return temporary_; }
  bool commit(const QStringList& targets, ExportProblem* problem);

 private:
  QString targetFolder_, temporary_;
};

}  // namespace kelmo
