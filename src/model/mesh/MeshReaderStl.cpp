#include "model/mesh/MeshReaderStl.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "model/mesh/SceneWireframe.h"

namespace kelmo {

namespace {

constexpr std::size_t kHeader = 84;  // 80 bytes of text, then the triangle count
constexpr std::size_t kTriangle = 50;

float floatAt(const char* p) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, p, 4);
  if constexpr (std::endian::native == std::endian::big) bits = __builtin_bswap32(bits);
  return std::bit_cast<float>(bits);
}

}  // namespace

std::optional<MeshWireResult> readBinaryStlWireframe(std::string_view bytes, const LoadProgress& progress) {
  if (bytes.size() < kHeader) return std::nullopt;
  std::uint32_t count = 0;
  for (int i = 3; i >= 0; --i)
    count = count << 8 | static_cast<unsigned char>(bytes[80 + static_cast<std::size_t>(i)]);
  if (bytes.size() != kHeader + kTriangle * std::size_t{count}) return std::nullopt;
  // "solid" starts ASCII files; a binary file may start so too, and then its
  // size matching the count decides, as it did above.
  MeshWireResult result;
  WireframeBuilder builder;
  builder.reserve(3 * std::size_t{count}, 3 * std::size_t{count}, count);
  const char* at = bytes.data() + kHeader;
  for (std::uint32_t t = 0; t < count; ++t, at += kTriangle) {
    if (progress && t % 262144 == 0 && !progress(double(t) / double(count))) {
      result.status = MeshReadResult::Status::Cancelled;
      return result;
    }
    // After the normal: three corners of three floats.
    std::uint32_t corner[3];
    for (std::size_t k = 0; k < 3; ++k) {
      const char* v = at + 12 + 12 * k;
      corner[k] = builder.vertex(modelAxesOf(floatAt(v), floatAt(v + 4), floatAt(v + 8)));
    }
    builder.edge(corner[0], corner[1]);
    builder.edge(corner[1], corner[2]);
    builder.edge(corner[2], corner[0]);
    builder.triangle(corner[0], corner[1], corner[2]);
  }
  builder.batchDone();
  result.wire = std::move(builder).finish();
  return result;
}

}  // namespace kelmo
