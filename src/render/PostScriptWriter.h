#pragma once
// "kelmo.ps": one page of line drawings, driven by the renderer's walk.
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

#include <QString>

#include "fileio/FileProblem.h"

namespace kelmo {

class SafeFileWriter;

// A coordinate as the file writes it: one decimal, right-aligned in at least
// nine characters, never "-0.0".
void appendPostScriptCoordinate(std::string& out, double value);

// The page goes to a temporary file that replaces the target only in
// finish(), so a failed or unfinished page leaves an existing file as it was.
// The name is fixed and lies in the working folder, which others may be able
// to write to: a symbolic link of that name is replaced, never followed.
class PostScriptWriter {
 public:
  explicit PostScriptWriter(QString path = QStringLiteral("kelmo.ps"));
  ~PostScriptWriter();
  PostScriptWriter(const PostScriptWriter&) = delete;
  PostScriptWriter& operator=(const PostScriptWriter&) = delete;

  // Each returns false once the file cannot be created or written; the
  // renderer then stops drawing and problem() names the file and reason.
  bool begin();
  bool pictureStart(int index);
  bool point(bool move, std::size_t entryIndex, double hF, double vF);
  bool pictureEnd();
  bool finish();

  // Gives the page up, leaving no file, once *flag is set: asked at every
  // write and before the file is put in place. The caller that sets the
  // flag says why; problem() then tells nothing.
  void stopWhen(const std::atomic<bool>* flag) { stop_ = flag; }

  const FileProblem& problem() const { return problem_; }
  QString errorString() const { return QString::fromStdString(EnglishText(problem_)); }

 private:
  bool fail(FileProblem::Reason reason, const std::string& detail = {});
  bool flush();
  bool flushIfFull();
  bool stopped() const { return stop_ != nullptr && stop_->load(); }

  QString path_;
  FileProblem problem_;
  std::unique_ptr<SafeFileWriter> file_;
  std::string buffer_;
  bool hasCurrentPoint_ = false;
  const std::atomic<bool>* stop_ = nullptr;
};

}  // namespace kelmo
