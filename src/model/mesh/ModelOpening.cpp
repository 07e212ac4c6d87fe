#include "model/mesh/ModelOpening.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/ModelFile.h"
#include "model/mesh/MeshFormats.h"

namespace kelmo {

namespace {

std::string quoted(const std::string& name) { return "\"" + name + "\""; }

// The token's bytes are 8-bit text; the message is UTF-8.
std::string latin1ToUtf8(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Why the file cannot be read, or empty when it can.
std::string whyUnreadable(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  struct stat info {};
  const bool folder = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
  ::close(fd);
  return folder ? "it is a folder" : "";
}

OpenedModel failed(std::string message) {
  OpenedModel m;
  m.status = OpenedModel::Status::Failed;
  m.message = std::move(message);
  return m;
}

}  // namespace

OpenedModel openModel(const std::string& path, const std::string& shownName, const LoadProgress& progress) {
  if (const std::string why = whyUnreadable(path); !why.empty()) {
    return failed("Cannot open " + quoted(shownName) + ": " + why + ".");
  }
  OpenedModel model;
  if (!isMeshFileName(path)) {
    const std::optional<ModelLoadResult> loaded = LoadModelFromFile(path, model.points);
    if (!loaded) return failed("Cannot read " + quoted(shownName) + ".");
    if (!loaded->ok) {
      return failed("Invalid numeric input in " + quoted(shownName) + ", line " +
                    std::to_string(loaded->line) + ": " + quoted(latin1ToUtf8(loaded->token)) + ".");
    }
    return model;
  }
  model.mesh = true;
  const MeshReadResult read = readMeshFile(path, model.points, progress);
  switch (read.status) {
    case MeshReadResult::Status::Ok:
      return model;
    case MeshReadResult::Status::Cancelled: {
      OpenedModel cancelled;
      cancelled.status = OpenedModel::Status::Cancelled;
      return cancelled;
    }
    case MeshReadResult::Status::NothingToDraw:
      return failed(quoted(shownName) + " holds no polygons or lines to draw.");
    case MeshReadResult::Status::Unreadable:
      break;
  }
  std::string detail = read.detail;
  while (!detail.empty() && (detail.back() == '\n' || detail.back() == '.' || detail.back() == ' '))
    detail.pop_back();
  return failed("Cannot read " + quoted(shownName) + " as a mesh" + (detail.empty() ? "" : ": " + detail) +
                ".");
}

}  // namespace kelmo
