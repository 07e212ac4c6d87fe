#pragma once
// "kelmo.ps": one page of line drawings, driven by the renderer's walk.
#include <cstddef>
#include <memory>
#include <string>

#include <QString>

class QSaveFile;

namespace kelmo {

class PostScriptWriter {
 public:
  explicit PostScriptWriter(QString path = QStringLiteral("kelmo.ps"));
  ~PostScriptWriter();
  PostScriptWriter(const PostScriptWriter&) = delete;
  PostScriptWriter& operator=(const PostScriptWriter&) = delete;

  // Each returns false once the file cannot be created or written; the
  // renderer then stops drawing and errorString() names the file and reason.
  bool begin();
  bool pictureStart(int index);
  bool point(bool move, std::size_t entryIndex, double hF, double vF);
  bool pictureEnd();
  bool finish();

  QString errorString() const { return error_; }

 private:
  QString path_;
  QString error_;
  std::unique_ptr<QSaveFile> file_;
  std::string buffer_;
};

}  // namespace kelmo
