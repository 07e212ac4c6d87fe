#pragma once
// What the reliability tests share: the heap in use, a file size limit that
// stands in for a full disk, and big files written once per test run.
#include <cstddef>
#include <functional>
#include <map>
#include <string>

#include <QByteArray>
#include <QString>

namespace kelmo::test {

// Bytes the program holds on the heap right now: the sanitizer's count in a
// sanitizer build, malloc's (arena and mapped blocks) otherwise.
std::size_t heapInUse();

// True when file permissions do not stop this process (root).
bool permissionsIgnored();

// While alive, no file of this process grows beyond `bytes` (RLIMIT_FSIZE):
// writes past the limit fail with EFBIG, as on a full disk. SIGXFSZ is
// ignored meanwhile so the failure reaches the writer as an error.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(std::size_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  unsigned long long previousSoft_;
  void (*previousHandler_)(int);
};

// A file of `size` bytes in a folder that lives as long as the test program,
// written on first use only: head, then filler lines, then tail. Its path is
// absolute.
QString bigFileOnce(const QString& name, const QByteArray& head, std::size_t size, const QByteArray& tail);

// Every entry under `folder` (links not followed) by its relative path: its
// kind and permission bits (a folder's kind only), a link's target, a file's size and bytes (only
// the size for a file above 16 MB, which may be sparse). Two calls compare
// equal when nothing in the folder changed.
std::map<QString, QByteArray> describeFolder(const QString& folder);

// Deterministic bytes that no reader takes for its format.
QByteArray binaryGarbage(std::size_t size);

// A folder's permission bits changed for the lifetime of this object.
class FolderMode {
 public:
  FolderMode(const QString& folder, unsigned mode);
  ~FolderMode();
  FolderMode(const FolderMode&) = delete;
  FolderMode& operator=(const FolderMode&) = delete;

 private:
  std::string folder_;
  unsigned previous_;
};

}  // namespace kelmo::test
