#pragma once
// Reading a mesh file through the mesh library into the model's point list,
// fitted to the picture.
#include <functional>
#include <string>

#include "core/ModelPoint.h"
#include "model/mesh/Wireframe.h"

namespace kelmo {

// What a file holds that is not drawn, so the viewer can say so.
struct MeshLeftOut {
  std::size_t badIndexFaces = 0;  // polygons naming a vertex the file does not have
  // Faces the file's own header counts that the library did not deliver.
  std::size_t droppedFaces = 0;
  std::size_t headerFaces = 0;  // that header count, with droppedFaces
  bool triangleStrips = false;  // strips, which the library reads only in part
  bool any() const { return badIndexFaces > 0 || droppedFaces > 0 || triangleStrips; }
};

struct MeshReadResult {
  enum class Status {
    Ok,
    Unreadable,     // the library could not read it as a mesh; detail says why
    NothingToDraw,  // read, but no polygon or line in it
    Cancelled,
    OutOfMemory,  // the reading needed more memory than it may have
    // How a reader process ended without a result (readMeshGuarded only):
    ReaderCrashed,   // detail: the signal's name
    ReaderTimedOut,  // still reading at the deadline
    ReaderMissing,   // the reader program could not be started; detail says why
  };
  Status status = Status::Ok;
  std::string detail;  // the library's own words for Unreadable
  MeshFit fit;
  std::size_t edges = 0;
  // The polygons as triangles (fanned), placed by the same fit as the
  // edges in the list; empty for a file of lines only.
  ModelFaces faces;
  MeshLeftOut leftOut;
};

// Asked now and then with the fraction done, 0 to 1; false stops the reading.
using LoadProgress = std::function<bool(double)>;

// The file's edges as the library's scene gives them, in model axes, before
// the fit. Status is never NothingToDraw here; the wireframe may be empty.
struct MeshWireResult {
  MeshReadResult::Status status = MeshReadResult::Status::Ok;
  std::string detail;
  Wireframe wire;
  MeshLeftOut leftOut;
};
// What a read gives back once its progress function has stopped it.
inline MeshWireResult cancelledWireRead() {
  MeshWireResult r;
  r.status = MeshReadResult::Status::Cancelled;
  return r;
}
MeshWireResult readMeshWireframe(const std::string& path, const LoadProgress& progress = {});

// Appends the mesh's polylines to list (only when the result is Ok).
MeshReadResult readMeshFile(const std::string& path, TObjectDataList& list,
                            const LoadProgress& progress = {});

}  // namespace kelmo
