#include "model/mesh/MeshReaderStl.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "model/mesh/SceneWireframe.h"
#include "model/mesh/WireframeWeld.h"
#include "parallel/ThreadPool.h"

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
  const std::size_t corners = 3 * std::size_t{count};
  // More than the weld takes: a file far bigger than any read whole.
  if (corners >= (std::size_t{1} << 30)) return std::nullopt;
  MeshWireResult result;
  // Threads pay off only for big meshes; small files start none.
  std::unique_ptr<ThreadPool> pool;
  std::size_t parts = 1;
  if (corners >= (std::size_t{1} << 17)) {
    pool = std::make_unique<ThreadPool>(ThreadPool::machineThreads());
    parts = static_cast<std::size_t>(pool->threads()) * 2;
  }
  // range(part, begin, end) for each part of [0, n).
  const auto forParts = [&](std::size_t n,
                            const std::function<void(std::size_t, std::size_t, std::size_t)>& range) {
    const auto part = [&](std::size_t p) { range(p, n * p / parts, n * (p + 1) / parts); };
    if (pool) {
      pool->run(parts, part);
    } else {
      for (std::size_t p = 0; p < parts; ++p) part(p);
    }
  };
  const auto stopped = [&](double fraction) { return progress && !progress(fraction); };
  if (stopped(0)) return cancelledWireRead();

  // After each normal: three corners of three floats, in model axes.
  FilledArray<FloatVertex> positions(corners);
  const Vertex axes = modelAxesOf(0, 1, 2);  // the file coordinate each model axis takes
  const std::size_t ax = 4 * std::size_t(axes[0]), ay = 4 * std::size_t(axes[1]),
                    az = 4 * std::size_t(axes[2]);
  forParts(count, [&](std::size_t, std::size_t begin, std::size_t end) {
    const char* at = bytes.data() + kHeader + kTriangle * begin;
    for (std::size_t t = begin; t < end; ++t, at += kTriangle) {
      for (std::size_t k = 0; k < 3; ++k) {
        const char* v = at + 12 + 12 * k;
        positions[3 * t + k] = {floatAt(v + ax), floatAt(v + ay), floatAt(v + az)};
      }
    }
  });
  if (stopped(0.2)) return cancelledWireRead();
  FloatWeld weld = weldFloatPositions(positions, pool.get());
  positions = {};
  if (stopped(0.5)) return cancelledWireRead();

  // Each triangle's sides and itself packed into numbers, the lowest corner
  // in the highest bits, so sorting the numbers sorts the index pairs and
  // triples, grouped by that corner; the ones that are no line or cover
  // nothing (two corners one vertex) are left out, as the builder leaves them.
  const std::uint64_t n = std::max<std::size_t>(weld.vertices.size(), 1);
  const bool packedTriangles = n <= (std::uint64_t{1} << 21);
  constexpr std::uint32_t kNone = WireframeBuilder::kNoVertex;
  const auto cornersOf = [&](std::size_t t) {
    Triangle c{weld.ids[3 * t], weld.ids[3 * t + 1], weld.ids[3 * t + 2]};
    return c;
  };
  const auto sideKept = [](std::uint32_t a, std::uint32_t b) { return a != kNone && b != kNone && a != b; };
  const auto faceKept = [&](const Triangle& c) {
    return sideKept(c[0], c[1]) && sideKept(c[1], c[2]) && sideKept(c[2], c[0]);
  };
  std::vector<std::size_t> sidesBefore(parts + 1, 0), facesBefore(parts + 1, 0);
  forParts(count, [&](std::size_t p, std::size_t begin, std::size_t end) {
    std::size_t sides = 0, faces = 0;
    for (std::size_t t = begin; t < end; ++t) {
      const Triangle c = cornersOf(t);
      sides +=
          (sideKept(c[0], c[1]) ? 1 : 0) + (sideKept(c[1], c[2]) ? 1 : 0) + (sideKept(c[2], c[0]) ? 1 : 0);
      faces += faceKept(c) ? 1 : 0;
    }
    sidesBefore[p + 1] = sides;
    facesBefore[p + 1] = faces;
  });
  for (std::size_t p = 0; p < parts; ++p) {
    sidesBefore[p + 1] += sidesBefore[p];
    facesBefore[p + 1] += facesBefore[p];
  }
  FilledArray<std::uint64_t> sideKeys(sidesBefore[parts]);
  FilledArray<std::uint64_t> faceKeys(packedTriangles ? facesBefore[parts] : 0);
  std::vector<Triangle> triangles(packedTriangles ? 0 : facesBefore[parts]);
  forParts(count, [&](std::size_t p, std::size_t begin, std::size_t end) {
    std::size_t side = sidesBefore[p], face = facesBefore[p];
    for (std::size_t t = begin; t < end; ++t) {
      Triangle c = cornersOf(t);
      for (std::size_t k = 0; k < 3; ++k) {
        const std::uint32_t a = c[k], b = c[k == 2 ? 0 : k + 1];
        if (sideKept(a, b)) sideKeys[side++] = std::uint64_t{std::min(a, b)} << 32 | std::max(a, b);
      }
      if (!faceKept(c)) continue;
      c = leastCornerFirst(c);
      if (packedTriangles) {
        // The ascending triple, and a last bit for the other winding.
        const bool turned = windsAgainstAscending(c);
        faceKeys[face++] = std::uint64_t{c[0]} << 43 | std::uint64_t{turned ? c[2] : c[1]} << 22 |
                           std::uint64_t{turned ? c[1] : c[2]} << 1 | (turned ? 1U : 0U);
      } else {
        triangles[face++] = c;
      }
    }
  });
  weld.ids = {};
  if (stopped(0.7)) return cancelledWireRead();
  sortUniqueGroupedKeys(sideKeys, weld.vertices.size(), 32, pool.get());
  result.wire.edges.resize(sideKeys.size());
  forParts(sideKeys.size(), [&](std::size_t, std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      result.wire.edges[i] = {static_cast<std::uint32_t>(sideKeys[i] >> 32),
                              static_cast<std::uint32_t>(sideKeys[i] & 0xffffffffu)};
    }
  });
  sideKeys = {};
  if (packedTriangles) {
    sortUniqueGroupedKeys(faceKeys, weld.vertices.size(), 43, pool.get());
    // A face wound both ways is one face: the ascending copy comes first.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < faceKeys.size(); ++i)
      if (kept == 0 || faceKeys[kept - 1] >> 1 != faceKeys[i] >> 1) faceKeys[kept++] = faceKeys[i];
    result.wire.triangles.resize(kept);
    forParts(kept, [&](std::size_t, std::size_t begin, std::size_t end) {
      for (std::size_t i = begin; i < end; ++i) {
        const std::uint64_t k = faceKeys[i];
        constexpr std::uint64_t kCorner = (std::uint64_t{1} << 21) - 1;
        const auto second = static_cast<std::uint32_t>(k >> 22 & kCorner),
                   third = static_cast<std::uint32_t>(k >> 1 & kCorner);
        const bool turned = (k & 1) != 0;
        result.wire.triangles[i] = {static_cast<std::uint32_t>(k >> 43), turned ? third : second,
                                    turned ? second : third};
      }
    });
  } else {
    // Too many vertices for a triple in 64 bits: sorted as triples.
    sortUniqueFaces(triangles);
    result.wire.triangles = std::move(triangles);
  }
  result.wire.vertices = std::move(weld.vertices);
  return result;
}

}  // namespace kelmo
