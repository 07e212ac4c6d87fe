/*
 * Gives the reliability tests their measurements, their temporary restrictions on the process and
 * their test data. The two guard classes change something in the constructor and put it back in
 * the destructor, so the code under test must run within their scope. The file size limit covers
 * the whole process, so big files have to be written before such a guard is alive. Folder
 * descriptions are plain maps, taken before and after an action and compared.
 */
#include "support/ReliabilitySupport.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <map>
#include <memory>
#include <random>

#include "fileio/ReadFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELMO_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
// g++ announces the sanitizer by this macro, clang by the feature test above; meeting both is
// harmless because the definitions are identical.
#define KELMO_TEST_ASAN 1
#endif

#ifdef KELMO_TEST_ASAN
#if __has_include(<sanitizer/allocator_interface.h>)
#include <sanitizer/allocator_interface.h>
#else
// g++ ships the runtime but not this header.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif
#else
#include <malloc.h>
#endif

namespace kelmo::test {

std::size_t heapInUse() {
#ifdef KELMO_TEST_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
#endif
}

bool permissionsIgnored() { return ::geteuid() == 0; }

FileSizeLimit::FileSizeLimit(std::size_t bytes) {
  struct rlimit limit {};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  // Only the soft limit is lowered. The hard limit stays, so the destructor can raise the soft one
  // again without privileges.
  previousSoft_ = limit.rlim_cur;
  // Comes before the limit is lowered, since the default action of SIGXFSZ ends the process.
  previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  limit.rlim_cur = bytes;
  ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
  struct rlimit limit {};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = previousSoft_;
  ::setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, previousHandler_);
}

QString bigFileOnce(const QString& name, const QByteArray& head, std::size_t size, const QByteArray& tail) {
  static QTemporaryDir folder;
  static std::map<QString, QString> written;
  // The name alone is the key: a later call with the same name gets the first file, whatever head,
  // size or tail it passes. A file that could not be opened is not remembered, so the next call
  // tries again.
  if (auto it = written.find(name); it != written.end()) return it->second;

  QString path = QDir(folder.path()).filePath(name);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
  file.write(head);
  // Blank lines of 63 blanks: separators for every reader, a comment-free
  // nothing for the INI file, plain text for the help viewer.
  const QByteArray line = QByteArray(63, ' ') + '\n';
  QByteArray block;
  while (block.size() < (1 << 20)) block += line;
  // Signed, so a size smaller than head and tail gives a negative fill and no filler. For 100 MiB
  // with 6 bytes at each end it is 104857588: 99 full blocks of 1 MiB and a last one of 1048564
  // bytes, which ends in 52 blanks that the tail follows on the same line.
  const auto fill = static_cast<qint64>(size) - head.size() - tail.size();
  for (qint64 done = 0; done < fill;) {
    const qint64 n = std::min<qint64>(block.size(), fill - done);
    file.write(block.constData(), n);
    done += n;
  }
  file.write(tail);
  file.close();
  written[name] = path;
  return path;
}

QByteArray binaryGarbage(std::size_t size) {
  // Starts like a program file, so the first token is never a number, then
  // fixed pseudo-random bytes. Ctrl-Z is left out: it would end the text
  // for the model and animation readers, which are to read all of it.
  QByteArray bytes(
      "\x7f"
      "ELF\x02\x01\x01",
      7);
  // The fixed seed gives the same bytes in every run, so a failure can be repeated.
  std::mt19937 random(20240229);
  while (static_cast<std::size_t>(bytes.size()) < size) {
    const char c = static_cast<char>(random() & 0xff);
    if (c != 26) bytes.append(c);
  }
  return bytes;
}

FolderMode::FolderMode(const QString& folder, unsigned mode)
    : folder_(QFile::encodeName(folder).toStdString()) {
  struct stat info {};
  ::stat(folder_.c_str(), &info);
  // Drops the file type bits, so that 040755 is kept as 0755 for the destructor.
  previous_ = info.st_mode & 07777;
  ::chmod(folder_.c_str(), mode);
}

FolderMode::~FolderMode() { ::chmod(folder_.c_str(), previous_); }

std::map<QString, QByteArray> describeFolder(const QString& folder) {
  std::map<QString, QByteArray> entries;
  // System brings in FIFOs and dangling links, which would otherwise be missing from the
  // comparison. Links to folders are not entered, so a link loop cannot trap the walk.
  QDirIterator it(folder, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  const QDir root(folder);
  while (it.hasNext()) {
    const QString file = it.next();
    const QByteArray name = QFile::encodeName(file);
    struct stat info {};
    QByteArray& entry = entries[root.relativeFilePath(file)];
    if (::lstat(name.constData(), &info) != 0) {
      entry = "gone";
      continue;
    }
    // A folder's permission bits are the tests' own to change (read-only cases).
    entry = S_ISDIR(info.st_mode) ? QByteArray("folder") : "mode " + QByteArray::number(info.st_mode, 8);
    if (S_ISLNK(info.st_mode)) {
      char target[4096];
      const ssize_t n = ::readlink(name.constData(), target, sizeof target);
      // readlink adds no closing NUL, so the length has to come from n; a failure gives an empty
      // target.
      entry += " link to " + QByteArray(target, n > 0 ? qsizetype(n) : 0);
    } else if (S_ISREG(info.st_mode)) {
      // Only regular files get this far and are opened; a FIFO is described by its mode alone, as
      // reading it could block.
      entry += " size " + QByteArray::number(qlonglong(info.st_size));
      const FileContent content = readWholeFile(name.toStdString(), std::size_t{16} << 20);
      if (content.ok())
        entry += " bytes " + QByteArray::fromStdString(content.bytes);
      else if (content.status != ReadStatus::TooLarge)
        entry += " unreadable";
    }
  }
  return entries;
}

}  // namespace kelmo::test
