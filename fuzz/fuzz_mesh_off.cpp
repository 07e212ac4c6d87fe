// Our OFF reader on arbitrary text: never a crash, and a wireframe whose
// edges and triangles name only vertices it has, sorted and without repeats.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "model/mesh/MeshReaderOff.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const kelmo::MeshWireResult r = kelmo::readOffWireframe(text);
  if (r.status != kelmo::MeshReadResult::Status::Ok) {
    if (r.detail.empty()) std::abort();
    return 0;
  }
  const std::size_t n = r.wire.vertices.size();
  for (std::size_t e = 0; e < r.wire.edges.size(); ++e) {
    const kelmo::Edge& edge = r.wire.edges[e];
    if (edge.first >= edge.second || edge.second >= n) std::abort();
    if (e > 0 && !(r.wire.edges[e - 1] < edge)) std::abort();
  }
  for (std::size_t t = 0; t < r.wire.triangles.size(); ++t) {
    const kelmo::Triangle& tri = r.wire.triangles[t];
    if (!(tri[0] < tri[1] && tri[1] < tri[2]) || tri[2] >= n) std::abort();
    if (t > 0 && !(r.wire.triangles[t - 1] < tri)) std::abort();
  }
  return 0;
}
