#include "model/mesh/ModelOpening.h"

#include <cstring>

#include <sys/stat.h>

#include "fileio/ReadFile.h"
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
// Opened without blocking and only as a regular file: a FIFO would stop the
// program for good, a device might never end.
std::string whyUnreadable(const std::string& path) {
  const OpenedFile file = openRegularFile(path);
  switch (file.status) {
    case ReadStatus::Ok:
      return "";
    case ReadStatus::NotRegular:
      return S_ISDIR(file.info.st_mode) ? "it is a folder" : "it is not a regular file";
    default:
      return std::strerror(file.systemError != 0 ? file.systemError : EIO);
  }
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
    const std::optional<ModelLoadResult> loaded = loadModelFromFile(path, model.points);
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
