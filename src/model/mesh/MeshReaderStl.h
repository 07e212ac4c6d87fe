#pragma once
// Binary STL read by our own code: the file is a header, a count and fifty
// bytes per triangle, and a big one (millions of triangles) opens in a
// fraction of the time the mesh library takes to build its scene of them,
// which this reader skips. Every corner is its own copy, so the corners are
// joined on their bits in one pass spread over threads (weldFloatPositions)
// rather than one at a time through the builder. ASCII STL, and anything
// whose size does not match its count, is left to the library.
#include <optional>
#include <string_view>

#include "model/mesh/MeshReader.h"

namespace kelmo {

// Nothing when the bytes are not a binary STL whose size matches its count.
std::optional<MeshWireResult> readBinaryStlWireframe(std::string_view bytes,
                                                     const LoadProgress& progress = {});

}  // namespace kelmo
