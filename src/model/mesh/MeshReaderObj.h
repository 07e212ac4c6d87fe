#pragma once
// OBJ files of vertices and polygons read by our own code: the mesh
// library's text parse was most of the time a big OBJ took to open (about a
// second for a million quads, on one thread), and v and f lines are simple
// enough to read in parallel over pieces of the file. Statements that do not
// change the edges (texture coordinates, normals, groups, objects, smoothing,
// materials) are skipped; anything else that draws (lines, points, curves),
// a continued line, a vertex of four numbers or a word this reader does not
// know is left to the library, which reads the whole file then.
#include <optional>
#include <string_view>

#include "model/mesh/MeshReader.h"

namespace kelmo {

// Nothing when the text holds something left to the library. A face naming a
// vertex the file does not have (index 0, past the vertices, before the
// first one) is left out and counted in the result.
std::optional<MeshWireResult> readObjWireframe(std::string_view text, const LoadProgress& progress = {});

}  // namespace kelmo
