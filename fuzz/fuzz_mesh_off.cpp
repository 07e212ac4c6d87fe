// Our OFF reader on arbitrary text: never a crash, and a well-formed
// wireframe (WireframeChecks.h).
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "WireframeChecks.h"
#include "model/mesh/MeshReaderOff.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const kelmo::MeshWireResult r = kelmo::readOffWireframe(text);
  if (r.status != kelmo::MeshReadResult::Status::Ok) {
    if (r.detail.empty()) std::abort();
    return 0;
  }
  if (!WireframeWellFormed(r.wire)) std::abort();
  return 0;
}
