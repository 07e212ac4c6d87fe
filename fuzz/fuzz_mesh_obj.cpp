// Our OBJ reader on arbitrary text: never a crash; either left to the mesh
// library, or a wireframe whose edges and triangles name only vertices it
// has, sorted and without repeats, every vertex finite.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "model/mesh/MeshReaderObj.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<kelmo::MeshWireResult> r = kelmo::readObjWireframe(text);
  if (!r) return 0;
  if (r->status != kelmo::MeshReadResult::Status::Ok) std::abort();
  const std::size_t n = r->wire.vertices.size();
  for (const kelmo::Vertex& v : r->wire.vertices)
    if (!std::isfinite(v[0]) || !std::isfinite(v[1]) || !std::isfinite(v[2])) std::abort();
  for (std::size_t e = 0; e < r->wire.edges.size(); ++e) {
    const kelmo::Edge& edge = r->wire.edges[e];
    if (edge.first >= edge.second || edge.second >= n) std::abort();
    if (e > 0 && !(r->wire.edges[e - 1] < edge)) std::abort();
  }
  for (std::size_t t = 0; t < r->wire.triangles.size(); ++t) {
    const kelmo::Triangle& tri = r->wire.triangles[t];
    if (!(tri[0] < tri[1] && tri[1] < tri[2]) || tri[2] >= n) std::abort();
    if (t > 0 && !(r->wire.triangles[t - 1] < tri)) std::abort();
  }
  if (r->leftOut.badIndexFaces != r->wire.badIndexFaces) std::abort();
  return 0;
}
