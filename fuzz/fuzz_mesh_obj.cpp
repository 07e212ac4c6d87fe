// Our OBJ reader on arbitrary text: never a crash; either left to the mesh
// library, or a well-formed wireframe (WireframeChecks.h) with every vertex
// finite.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "WireframeChecks.h"
#include "model/mesh/MeshReaderObj.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<kelmo::MeshWireResult> r = kelmo::readObjWireframe(text);
  if (!r) return 0;
  if (r->status != kelmo::MeshReadResult::Status::Ok) std::abort();
  for (const kelmo::Vertex& v : r->wire.vertices)
    if (!std::isfinite(v[0]) || !std::isfinite(v[1]) || !std::isfinite(v[2])) std::abort();
  if (!WireframeWellFormed(r->wire)) std::abort();
  if (r->leftOut.badIndexFaces != r->wire.badIndexFaces) std::abort();
  return 0;
}
