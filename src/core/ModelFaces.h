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

// The bounds of closed parts of the faces (see ModelFaces::sides).
struct ClosedPartBounds {
  std::array<double, 3> low, high;
};

struct ModelFaces {
  std::vector<std::array<double, 3>> vertices;          // model units, like the point list
  std::vector<std::array<std::uint32_t, 3>> triangles;  // indices into vertices; no repeats
  // Left empty, every face may hide anything. Else one entry per triangle,
  // from findClosedParts: 0 for a face of a part that is open or wound both
  // ways; k + 1 or -(k + 1) for a face of a closed part within closedBounds[k],
  // positive where its corners run anticlockwise seen from outside. Seen from
  // outside, such a part's faces turned away from the eye are never nearest.
  std::vector<std::int8_t> sides;
  std::vector<ClosedPartBounds> closedBounds;
  bool empty() const { return triangles.empty(); }
};

}  // namespace kelmo
