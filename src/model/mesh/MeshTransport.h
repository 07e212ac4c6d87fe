#pragma once
// A mesh reader's result as raw arrays in a file descriptor (a memfd the
// reader process fills and the viewer reads back): a fixed header, the
// library's words, then the point list, the faces' vertices and their
// triangles as they lie in memory, so handing over a large mesh costs one
// copy of its bytes.
#include <cstdint>

#include "model/mesh/MeshReader.h"

namespace kelmo {

// Writes the whole result (its status, detail and faces) and the points
// from the start of fd; false when a write fails.
bool writeMeshResult(int fd, const MeshReadResult& result, const TObjectDataList& points);

// Reads a result written by writeMeshResult back; false when the bytes are
// not one (cut short, sizes that do not add up, indices past the vertices),
// and then result and points are left as they were.
bool readMeshResult(int fd, MeshReadResult& result, TObjectDataList& points);

}  // namespace kelmo
