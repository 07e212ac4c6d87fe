/*
 * Turns a path into an OpenedModel that is Ok, Failed or Cancelled. The path is first probed for
 * being a readable regular file, then its kind picks the reader: our own format is parsed in this
 * process, a mesh goes through readMeshGuarded, and an unknown kind is refused. Each failing
 * branch returns a fresh model holding only the failure and its details, so half-read data does
 * not pass for a result. openModel wraps this, turns a failed allocation into OutOfMemory and adds
 * the English text last, once the status is settled.
 */
#include "model/mesh/ModelOpening.h"

#include <cstring>
#include <new>
#include <utility>

#include <sys/stat.h>

#include "fileio/ReadFile.h"
#include "model/ClosedParts.h"
#include "model/ModelFile.h"
#include "model/mesh/MeshFormats.h"
#include "parallel/ThreadPool.h"

namespace kelmo {

namespace {

std::string quoted(const std::string& name) { return "\"" + name + "\""; }

// The token's bytes are 8-bit text; the message is UTF-8.
std::string latin1ToUtf8(const std::string& bytes) {
  std::string out;
  // Unsigned, because a plain char may be negative from 0x80 up and would then pass the ASCII test
  // below.
  for (unsigned char c : bytes) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      // Two bytes are enough for any value up to 0xFF: the top two bits go into the lead byte and
      // the low six into the next. 0xE9 becomes 0xC3 0xA9.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Why the file cannot be read (None when it can) and the system's words.
// Opened without blocking and only as a regular file: a FIFO would stop the
// program for good, a device might never end.
std::pair<OpenedModel::Failure, std::string> whyUnreadable(const std::string& path) {
  using Failure = OpenedModel::Failure;
  const OpenedFile file = openRegularFile(path);
  switch (file.status) {
    case ReadStatus::Ok:
      return {Failure::None, ""};
    case ReadStatus::NotRegular:
      return {S_ISDIR(file.info.st_mode) ? Failure::IsFolder : Failure::NotRegularFile, ""};
    default:
      // Without a system error number the text falls back to EIO, since strerror(0) would describe
      // a success.
      return {Failure::CannotOpen, std::strerror(file.systemError != 0 ? file.systemError : EIO)};
  }
}

OpenedModel cancelled() {
  OpenedModel model;
  model.status = OpenedModel::Status::Cancelled;
  return model;
}

OpenedModel failed(OpenedModel::Failure failure, std::string reason = {}) {
  OpenedModel m;
  m.status = OpenedModel::Status::Failed;
  m.failure = failure;
  m.reason = std::move(reason);
  return m;
}

// Depends on the details that belong to the failure (reason, line, token, seconds), so they must
// be set before the call. None gives an empty string.
std::string englishMessage(const OpenedModel& m, const std::string& shownName) {
  using Failure = OpenedModel::Failure;
  const std::string name = quoted(shownName);
  switch (m.failure) {
    case Failure::CannotOpen:
      return "Cannot open " + name + ": " + m.reason + ".";
    case Failure::IsFolder:
      return "Cannot open " + name + ": it is a folder.";
    case Failure::NotRegularFile:
      return "Cannot open " + name + ": it is not a regular file.";
    case Failure::CannotRead:
      return "Cannot read " + name + ".";
    case Failure::InvalidNumber:
      return "Invalid numeric input in " + name + ", line " + std::to_string(m.line) + ": " +
             quoted(m.token) + ".";
    case Failure::NothingToDraw:
      return name + " holds no polygons or lines to draw.";
    case Failure::NotAMesh:
      return "Cannot read " + name +
             " as a mesh: it is damaged, cut short or in a form of its format that the mesh reader does not "
             "know" +
             (m.reason.empty() ? "" : " (the reader says: " + m.reason + ")") + ".";
    case Failure::NotAModelFormat:
      return name +
             " is not a model format Kelmo reads: it opens its own models (.dat) and mesh files "
             "such as .obj, .stl, .ply, .gltf or .fbx.";
    case Failure::OutOfMemory:
      return "Not enough memory to load " + name + ".";
    case Failure::ReaderCrashed:
      return "Reading " + name + " as a mesh failed: the mesh reader ended (" + m.reason + ").";
    case Failure::ReaderTimedOut:
      return "Reading " + name + " as a mesh was stopped after " + std::to_string(m.seconds) + " seconds.";
    case Failure::ReaderMissing:
      return "Cannot start the mesh reader for " + name + ": " + m.reason + ".";
    case Failure::None:
      break;
  }
  return {};
}

std::string englishNotice(const MeshLeftOut& left, const std::string& shownName) {
  const std::string name = quoted(shownName);
  std::string out;
  // Puts a space only between sentences, so a single notice has none at its start and no notice at
  // all leaves the string empty.
  const auto add = [&out](const std::string& sentence) { out += (out.empty() ? "" : " ") + sentence; };
  if (left.badIndexFaces > 0) {
    add("Faces of " + name + " left out: " + std::to_string(left.badIndexFaces) +
        ", because they name vertices the file does not have.");
  }
  if (left.droppedFaces > 0) {
    add("Faces of " + name + " left out: " + std::to_string(left.droppedFaces) + " of " +
        std::to_string(left.headerFaces) + ", because the mesh reader did not read them.");
  }
  if (left.triangleStrips) {
    add("The triangle strips in " + name +
        " are drawn only in part: the mesh reader reads only some of their "
        "triangles.");
  }
  return out;
}

OpenedModel read(const std::string& path, const LoadProgress& progress, const OpenOptions& options) {
  // Probed before the kind is looked at, so a missing file or a folder is reported as such even
  // when its extension is unknown. The readers below are given the path, not the descriptor opened
  // here.
  if (const auto [why, reason] = whyUnreadable(path); why != OpenedModel::Failure::None) {
    return failed(why, reason);
  }
  const ModelKind kind = options.ownFormatOnly ? ModelKind::Own : modelKindOf(path);
  if (kind == ModelKind::Unknown) return failed(OpenedModel::Failure::NotAModelFormat);
  OpenedModel model;
  if (kind == ModelKind::Own) {
    const std::optional<ModelLoadResult> loaded =
        loadModelFromFile(path, model.points, ThreadPool::shared(), options.stop);
    // An empty result stands for a stop as well as for a failed read, and only the flag tells them
    // apart. The flag is therefore asked first, and a read that fails while it is set counts as
    // cancelled.
    if (!loaded && options.stop != nullptr && options.stop->load()) return cancelled();
    if (!loaded) return failed(OpenedModel::Failure::CannotRead);
    if (!loaded->ok) {
      OpenedModel bad = failed(OpenedModel::Failure::InvalidNumber);
      // The points go to their own field and bad.points stays empty, so what precedes the bad
      // token cannot be taken for a whole model.
      bad.pointsBeforeBadToken = std::move(model.points);
      bad.line = loaded->line;
      bad.token = latin1ToUtf8(loaded->token);
      return bad;
    }
    return model;
  }
  // Reaches the caller only with an Ok mesh: the failing cases below return a new model, where the
  // flag is false.
  model.mesh = true;
  MeshReadResult read = readMeshGuarded(path, model.points, progress, options.reader);
  switch (read.status) {
    case MeshReadResult::Status::Ok:
      model.faces = std::move(read.faces);
      // Works on the faces in their final place, so it has to follow the move above.
      findClosedParts(model.faces);
      model.leftOut = read.leftOut;
      return model;
    case MeshReadResult::Status::Cancelled:
      return cancelled();
    case MeshReadResult::Status::NothingToDraw:
      return failed(OpenedModel::Failure::NothingToDraw);
    case MeshReadResult::Status::OutOfMemory:
      return failed(OpenedModel::Failure::OutOfMemory);
    case MeshReadResult::Status::ReaderCrashed:
      return failed(OpenedModel::Failure::ReaderCrashed, read.detail);
    case MeshReadResult::Status::ReaderTimedOut: {
      OpenedModel late = failed(OpenedModel::Failure::ReaderTimedOut);
      // The configured limit in whole seconds, not the time measured.
      late.seconds = static_cast<int>(options.reader.limits.seconds);
      return late;
    }
    case MeshReadResult::Status::ReaderMissing:
      return failed(OpenedModel::Failure::ReaderMissing, read.detail);
    case MeshReadResult::Status::Unreadable:
      break;
  }
  // Only Unreadable gets here. The library's words are put in brackets inside a sentence that has
  // its own full stop, so trailing stops, spaces and line ends are taken off: "Bad header.\n"
  // becomes "Bad header". Words made of nothing else become empty, and the message then leaves the
  // brackets out.
  std::string detail = read.detail;
  while (!detail.empty() && (detail.back() == '\n' || detail.back() == '.' || detail.back() == ' '))
    detail.pop_back();
  return failed(OpenedModel::Failure::NotAMesh, detail);
}

}  // namespace

OpenedModel openModel(const std::string& path, const std::string& shownName, const LoadProgress& progress,
                      const OpenOptions& options) {
  OpenedModel model;
  try {
    model = read(path, progress, options);
  } catch (const std::bad_alloc&) {
    // Whatever was read goes with the attempt: the program needs the memory to go on.
    model = failed(OpenedModel::Failure::OutOfMemory);
  }
  // A cancelled model gets neither text. The notice stays empty when nothing was left out.
  if (model.status == OpenedModel::Status::Failed) model.message = englishMessage(model, shownName);
  if (model.status == OpenedModel::Status::Ok) model.notice = englishNotice(model.leftOut, shownName);
  return model;
}

}  // namespace kelmo
