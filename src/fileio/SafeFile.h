#pragma once
// Writing a whole file so that a failure never leaves a damaged file behind:
// the bytes go to a temporary file created exclusively beside the target,
// which is renamed over the target only when every byte is on disk. Plain
// POSIX, no Qt, so every layer can write through it.
#include <string>
#include <string_view>

#include "fileio/FileProblem.h"

namespace kelmo {

// What a symbolic link in the last component of the target's name means.
enum class LinkPolicy {
  // A file the user named: the link's target is written, as with any
  // program (a dangling link creates its target; a loop of links fails).
  Follow,
  // A file the program writes under a fixed name in the working folder,
  // which others may be able to write to: the link itself is replaced by
  // the new file and never followed, so it cannot redirect the write onto
  // another file of the user's.
  Replace,
};

// One file written in parts. Nothing shows under the target's name until
// commit() succeeds; an unfinished or failed file is removed. A target that
// is a folder, FIFO, device or socket is refused, never written into.
class SafeFileWriter {
 public:
  SafeFileWriter(std::string path, LinkPolicy policy);
  ~SafeFileWriter();
  SafeFileWriter(const SafeFileWriter&) = delete;
  SafeFileWriter& operator=(const SafeFileWriter&) = delete;

  // Each returns false on failure; reason() then says why. After a failure
  // the writer is closed and every later call fails too.
  bool open();
  bool write(std::string_view bytes);
  bool commit();

  // The system's or our own reason, without a final full stop.
  std::string reason() const { return englishReason(problem()); }
  // CouldNotWrite for the path given; empty while nothing has failed.
  FileProblem problem() const;

 private:
  bool fail(FileProblem::Reason reason, std::string detail = {});
  bool failWithErrno();
  void discard();

  std::string path_;
  LinkPolicy policy_;
  std::string target_;     // the name the file is renamed to
  std::string temporary_;  // empty while no temporary file exists
  int fd_ = -1;
  bool failed_ = false;
  FileProblem::Reason reason_ = FileProblem::Reason::Unknown;
  std::string detail_;
};

// The whole file in one go; on failure `problem` says why.
bool writeFileSafely(const std::string& path, std::string_view bytes, LinkPolicy policy,
                     FileProblem& problem);
// The same with the problem's English sentence in `error` (if given).
bool writeFileSafely(const std::string& path, std::string_view bytes, LinkPolicy policy, std::string* error);

}  // namespace kelmo
