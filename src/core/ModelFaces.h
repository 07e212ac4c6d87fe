#pragma once
// The faces of a model as triangles, for drawing that needs to know what
// lies in front of an edge. Flat arrays only, so a reader in another process
// can hand them over as two blocks of bytes.
//
// One vertex array and index triples into it: a depth-buffer pass projects
// each corner once per eye however many triangles share it, and the corners
// are the very positions the model's edges are drawn at, so an edge and the
// faces it belongs to project to the same pixels and depths.
#include <array>
#include <cstdint>
#include <vector>

namespace kelmo {

struct ModelFaces {
  std::vector<std::array<double, 3>> vertices;          // model units, like the point list
  std::vector<std::array<std::uint32_t, 3>> triangles;  // indices into vertices; no repeats
  bool empty() const { return triangles.empty(); }
};

}  // namespace kelmo
