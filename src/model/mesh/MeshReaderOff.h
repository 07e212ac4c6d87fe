#pragma once
// OFF files read by our own code rather than the mesh library's: the
// library's reader drops polygons of ten or more corners and moves an index
// past the last vertex onto the last vertex, drawing edges the file does not
// have, and the format is a few lines of text: a header word, the counts,
// one vertex per line, one polygon per line.
#include <cstddef>
#include <string>
#include <string_view>

#include "model/mesh/MeshReader.h"

namespace kelmo {

// The file's polygons of any size as edges and fanned triangles, its lines
// (two corners) as edges; a polygon naming a vertex the file does not have
// is left out and counted in the result.
MeshWireResult readOffWireframe(std::string_view text, const LoadProgress& progress = {});

}  // namespace kelmo
