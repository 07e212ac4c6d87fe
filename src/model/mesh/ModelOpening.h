#pragma once
// Opening a model file of any kind the viewer reads: a mesh by its name's
// extension, our own model format for .dat or a name without extension, and
// anything else refused unread. Nothing here touches
// the current model: the caller puts the result in place only when it is ok.
#include <atomic>
#include <string>

#include "core/ModelPoint.h"
#include "model/mesh/GuardedMeshRead.h"
#include "model/mesh/MeshReader.h"

namespace kelmo {

struct OpenedModel {
  enum class Status { Ok, Failed, Cancelled };
  // Why a Failed file was not read, so a window can say it in its language.
  enum class Failure {
    None,
    CannotOpen,       // reason: the system's words
    IsFolder,         // could not be opened: a folder
    NotRegularFile,   // could not be opened: a FIFO, device or socket
    CannotRead,       // our format, not readable after opening
    InvalidNumber,    // our format: line and token
    NothingToDraw,    // a mesh without polygons or lines
    NotAMesh,         // reason: the mesh library's words, may be empty
    NotAModelFormat,  // the name's extension is no format the viewer reads
    OutOfMemory,      // the reading needed more memory than there is (or a mesh reader may take)
    ReaderCrashed,    // the mesh reader ended without a result; reason: how (a signal's name)
    ReaderTimedOut,   // the mesh reader was stopped at its deadline; seconds
    ReaderMissing,    // the mesh reader could not be started; reason: the system's words
  };
  Status status = Status::Ok;
  Failure failure = Failure::None;
  std::string reason;  // UTF-8, without a final full stop
  std::size_t line = 0;
  std::string token;    // UTF-8
  int seconds = 0;      // ReaderTimedOut: the deadline
  std::string message;  // for Failed: the same as one English sentence naming the file, UTF-8
  TObjectDataList points;
  TObjectDataList pointsBeforeBadToken;  // InvalidNumber: what was read before it
  ModelFaces faces;                      // a mesh's polygons as triangles; none for our own format
  // For Ok: what the file holds that is not drawn, and the same as English
  // sentences naming the file (empty when everything is drawn), UTF-8.
  MeshLeftOut leftOut;
  std::string notice;
  bool mesh = false;  // read as a mesh (and fitted), not in our format
};

struct OpenOptions {
  bool ownFormatOnly = false;                             // read as our own format whatever the name
  MeshReaderCommand reader = defaultMeshReaderCommand();  // the reader process for meshes
  const std::atomic<bool>* stop = nullptr;                // our own format gives up reading once it is set
};

// shownName is the file as the user gave it, for the message. progress is
// asked between a mesh's steps and ends its read on a false; our own format
// is read on several threads at once, so it asks options.stop instead. Either
// way the model comes back Cancelled. A failed allocation anywhere is
// OutOfMemory.
OpenedModel openModel(const std::string& path, const std::string& shownName,
                      const LoadProgress& progress = {}, const OpenOptions& options = {});

}  // namespace kelmo
