#pragma once
// A mesh's edges as the viewer draws them: vertices welded by position, and
// every edge of the file's own polygons and lines once, however many faces
// share it; and its faces as triangles on the same welded vertices.
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/ModelFaces.h"
#include "core/ModelPoint.h"

namespace kelmo {

class ThreadPool;

using Vertex = std::array<double, 3>;
using Edge = std::pair<std::uint32_t, std::uint32_t>;  // first < second
// The least corner first, then the other two in the order the file winds
// them: a face hides from both sides, but the winding shows which faces of
// a closed part turn away from the eye.
using Triangle = std::array<std::uint32_t, 3>;

struct Wireframe {
  std::vector<Vertex> vertices;
  std::vector<Edge> edges;          // sorted, no duplicates
  std::vector<Triangle> triangles;  // sorted by their corners, no face twice
  std::size_t badIndexFaces = 0;    // faces left out: they name a vertex the mesh does not have
};

// Collects welded vertices, edges and triangles. Mesh libraries give each
// face its own copies of the vertices it shares with its neighbours (for
// per-face normals, or every triangle of an STL file), so vertices are joined
// by exact position; a vertex with a coordinate that is not finite is left
// out, with its edges and triangles.
//
// Copies are gathered as they come and welded in batches (see
// WireframeWeld.h). A file that places one mesh many times brings the same
// vertices and edges again and again; between batches what has come so far
// is welded and its repeated edges and triangles removed, so what is held
// grows with the drawing, not with the number of copies.
class WireframeBuilder {
 public:
  static constexpr std::uint32_t kNoVertex = 0xffffffffu;
  // Items (vertex copies, edges, triangles) gathered before a weld between
  // batches is worth it.
  static constexpr std::size_t kDefaultBatch = std::size_t{1} << 22;

  explicit WireframeBuilder(std::size_t batch = kDefaultBatch);
  WireframeBuilder(const WireframeBuilder&) = delete;
  WireframeBuilder& operator=(const WireframeBuilder&) = delete;
  ~WireframeBuilder();

  // Room for this many more of each.
  void reserve(std::size_t vertices, std::size_t edges, std::size_t triangles);
  // A handle of the position for edge() and triangle(), good until the next
  // batchDone(); kNoVertex when it is not finite. Handles stay below
  // kNoVertex - 1.
  std::uint32_t vertex(const Vertex& position);
  // Edges from a vertex to itself (after welding) are not lines.
  void edge(std::uint32_t a, std::uint32_t b);
  // A triangle with two corners the same (after welding) covers nothing.
  void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
  // The end of a group of handles (a mesh as one node places it).
  void batchDone();
  Wireframe finish() &&;

  // The most vertex copies, edges and triangles held at one time.
  std::size_t peakHeld() const;

 private:
  void settle();
  void removeRepeats();
  ThreadPool* poolFor(std::size_t items);

  std::size_t batch_;
  std::vector<Vertex> positions_;  // the welded ones, then this batch's copies
  std::size_t welded_ = 0;
  // Settled ones (welded indices) first, then this batch's (handles).
  std::vector<Edge> edges_;
  std::vector<Triangle> triangles_;
  std::size_t settledEdges_ = 0, settledTriangles_ = 0;
  std::size_t edgesAfterRepeats_ = 0, trianglesAfterRepeats_ = 0;
  bool repeatsRemoved_ = true;  // nothing settled since the last removal
  std::unique_ptr<ThreadPool> pool_;
  std::size_t peak_ = 0;
};

// Centre and scale that put a mesh in the picture the way the bundled model
// fills it: the bounding box's centre at the origin, and the sphere around
// that centre through the farthest vertex at kMeshFitRadius.
inline constexpr double kMeshFitRadius = 13000.0;
struct MeshFit {
  Vertex centre{0, 0, 0};
  double radius = 0;     // of the mesh before scaling (infinite beyond the range of double)
  double halfScale = 2;  // the scale on half distances; 2 (no scaling) when every vertex is at the centre
  // Coordinate c (0 = x) of a vertex after the fit; never beyond the fit
  // radius, so never a pen-up marker.
  double place(double value, int c) const { return (value / 2 - centre[c] / 2) * halfScale; }
};
// The vertices are looked at in parts on pool when one is given.
MeshFit fitOf(const Wireframe& wire, ThreadPool* pool = nullptr);

// The triangles on the vertices after the fit, so their corners are exactly
// the points the edges are drawn at.
ModelFaces facesOf(const Wireframe& wire, const MeshFit& fit);

// Appends the edges as polylines, each after a pen-up marker, and one more
// marker at the end, so the list's walk draws every edge exactly once and no
// line from wherever the pen stood before. Edges are chained into as few
// polylines as a greedy walk finds.
void appendPolylines(const Wireframe& wire, const MeshFit& fit, TObjectDataList& list);

}  // namespace kelmo
