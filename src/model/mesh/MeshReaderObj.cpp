#include "model/mesh/MeshReaderObj.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "model/mesh/SceneWireframe.h"
#include "parallel/ThreadPool.h"

namespace kelmo {

namespace {

// Below this size one piece on the calling thread is quicker than starting threads.
constexpr std::size_t kParallelBytes = std::size_t{1} << 20;

// A corner as a piece of the file names it: a vertex index from 0, or (from
// kRelative up) an index counted back from the vertices before its line in
// the same piece, resolved once the pieces before it are counted.
constexpr std::int64_t kBadCorner = -1;
constexpr std::int64_t kRelative = std::int64_t{1} << 62;
// Far more vertices than a file this program reads can hold, and far from
// kRelative, so every index past it is simply no vertex.
constexpr std::int64_t kLargestIndex = std::int64_t{1} << 40;

using FloatVertex = std::array<float, 3>;

// What one piece of the file holds, in the file's order.
struct Piece {
  std::vector<FloatVertex> vertices;
  std::vector<std::int64_t> corners;
  std::vector<std::uint32_t> faceSizes;  // corners per f line
  bool understood = true;
};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

class Words {
 public:
  Words(const char* at, const char* end) : at_(at), end_(end) {}
  bool next(std::string_view& word) {
    while (at_ < end_ && isSpace(*at_)) ++at_;
    if (at_ == end_) return false;
    const char* start = at_;
    while (at_ < end_ && !isSpace(*at_)) ++at_;
    word = std::string_view(start, static_cast<std::size_t>(at_ - start));
    return true;
  }

 private:
  const char* at_;
  const char* end_;
};

bool numberOf(std::string_view word, float& value) {
  const char* first = word.data();
  const char* last = first + word.size();
  if (first != last && *first == '+') ++first;
  const auto [end, error] = std::from_chars(first, last, value);
  return error == std::errc() && end == last;
}

// The vertex part of "v", "v/vt", "v//vn" or "v/vt/vn"; false when it is
// not a whole number at all.
bool cornerOf(std::string_view word, std::int64_t verticesBefore, std::int64_t& corner) {
  const char* first = word.data();
  const char* last = first + std::min(word.find('/'), word.size());
  if (first != last && *first == '+') ++first;
  std::int64_t index = 0;
  const auto [end, error] = std::from_chars(first, last, index);
  if (end != last || (error != std::errc() && error != std::errc::result_out_of_range)) return false;
  if (error != std::errc() || index == 0 || index > kLargestIndex || index < -kLargestIndex) {
    corner = kBadCorner;
  } else if (index > 0) {
    corner = index - 1;
  } else {
    corner = kRelative + verticesBefore + index;
  }
  return true;
}

// Statements that do not change the edges.
bool isSkipped(std::string_view key) {
  static constexpr std::array<std::string_view, 8> kSkipped = {"vt", "vn", "vp",     "o",
                                                               "g",  "s",  "usemtl", "mtllib"};
  return std::find(kSkipped.begin(), kSkipped.end(), key) != kSkipped.end();
}

void readLine(const char* begin, const char* end, Piece& piece) {
  if (const void* hash = std::memchr(begin, '#', static_cast<std::size_t>(end - begin)))
    end = static_cast<const char*>(hash);
  const char* last = end;
  while (last > begin && isSpace(last[-1])) --last;
  if (last > begin && last[-1] == '\\') {  // continued on the next line
    piece.understood = false;
    return;
  }
  Words words(begin, end);
  std::string_view key, word;
  if (!words.next(key)) return;
  if (key == "v") {
    // Three coordinates, or three and a colour; four would be homogeneous.
    std::array<float, 6> numbers{};
    std::size_t count = 0;
    while (words.next(word)) {
      if (count == numbers.size() || !numberOf(word, numbers[count])) {
        piece.understood = false;
        return;
      }
      ++count;
    }
    if (count != 3 && count != 6) {
      piece.understood = false;
      return;
    }
    piece.vertices.push_back({numbers[0], numbers[1], numbers[2]});
  } else if (key == "f") {
    const auto before = static_cast<std::int64_t>(piece.vertices.size());
    std::uint32_t size = 0;
    while (words.next(word)) {
      std::int64_t corner = 0;
      if (!cornerOf(word, before, corner)) {
        piece.understood = false;
        return;
      }
      piece.corners.push_back(corner);
      ++size;
    }
    piece.faceSizes.push_back(size);
  } else if (!isSkipped(key)) {
    piece.understood = false;
  }
}

void readPiece(std::string_view text, Piece& piece) {
  const char* at = text.data();
  const char* end = at + text.size();
  while (at < end && piece.understood) {
    const void* newline = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
    const char* eol = newline != nullptr ? static_cast<const char*>(newline) : end;
    readLine(at, eol, piece);
    at = eol + 1;
  }
}

// Pieces that begin at the start of a line.
std::vector<std::string_view> piecesOf(std::string_view text, std::size_t parts) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (std::size_t p = 1; p <= parts && start < text.size(); ++p) {
    std::size_t end = text.size();
    if (p < parts) {
      const std::size_t newline = text.find('\n', std::max(start, text.size() * p / parts));
      end = newline == std::string_view::npos ? text.size() : newline + 1;
    }
    pieces.push_back(text.substr(start, end - start));
    start = end;
  }
  return pieces;
}

}  // namespace

std::optional<MeshWireResult> readObjWireframe(std::string_view text, const LoadProgress& progress) {
  std::unique_ptr<ThreadPool> pool;
  std::size_t parts = 1;
  if (text.size() >= kParallelBytes) {
    pool = std::make_unique<ThreadPool>(ThreadPool::machineThreads());
    parts = static_cast<std::size_t>(pool->threads()) * 4;
  }
  const std::vector<std::string_view> texts = piecesOf(text, parts);
  std::vector<Piece> pieces(texts.size());
  const auto readOne = [&](std::size_t p) { readPiece(texts[p], pieces[p]); };
  if (pool) {
    pool->run(pieces.size(), readOne);
  } else {
    for (std::size_t p = 0; p < pieces.size(); ++p) readOne(p);
  }
  if (progress && !progress(0.3)) return cancelledWireRead();
  std::size_t total = 0, corners = 0, triangles = 0;
  for (const Piece& piece : pieces) {
    if (!piece.understood) return std::nullopt;
    total += piece.vertices.size();
    corners += piece.corners.size();
    for (std::uint32_t size : piece.faceSizes) triangles += size > 2 ? size - 2 : 0;
  }

  MeshWireResult result;
  WireframeBuilder builder;
  builder.reserve(total, corners, triangles);
  // Placed on first use, in the order the faces use them, as the scene's
  // corners are: vertices no face names cost nothing.
  constexpr std::uint32_t kUnplaced = WireframeBuilder::kNoVertex - 1;
  std::vector<std::uint32_t> handle(total, kUnplaced);
  std::vector<const FloatVertex*> vertexOf(total);
  {
    std::size_t at = 0;
    for (const Piece& piece : pieces) {
      for (const FloatVertex& v : piece.vertices) vertexOf[at++] = &v;
    }
  }
  auto vertexAt = [&](std::size_t i) {
    if (handle[i] == kUnplaced) {
      const FloatVertex& v = *vertexOf[i];
      handle[i] = builder.vertex(modelAxesOf(v[0], v[1], v[2]));
    }
    return handle[i];
  };
  std::vector<std::size_t> face;
  std::size_t faces = 0, verticesBefore = 0;
  for (const Piece& piece : pieces) {
    std::size_t at = 0;
    for (const std::uint32_t size : piece.faceSizes) {
      if (progress && ++faces % 262144 == 0 && !progress(0.3 + 0.4 * double(at) / double(corners)))
        return cancelledWireRead();
      face.clear();
      for (std::uint32_t k = 0; k < size; ++k) {
        std::int64_t c = piece.corners[at + k];
        if (c >= kRelative / 2) c = c - kRelative + static_cast<std::int64_t>(verticesBefore);
        if (c < 0 || static_cast<std::uint64_t>(c) >= total) break;
        face.push_back(static_cast<std::size_t>(c));
      }
      at += size;
      if (face.size() != size) {
        ++result.leftOut.badIndexFaces;
        continue;
      }
      if (size < 2) continue;  // a point, or nothing
      if (size == 2) {
        builder.edge(vertexAt(face[0]), vertexAt(face[1]));
        continue;
      }
      for (std::size_t k = 0; k < size; ++k) {
        const std::size_t next = k + 1 == size ? 0 : k + 1;
        builder.edge(vertexAt(face[k]), vertexAt(face[next]));
      }
      // A fan from the first corner, as for the library's polygons.
      const std::uint32_t first = vertexAt(face[0]);
      for (std::size_t k = 1; k + 1 < size; ++k)
        builder.triangle(first, vertexAt(face[k]), vertexAt(face[k + 1]));
    }
    verticesBefore += piece.vertices.size();
  }
  builder.batchDone();
  result.wire = std::move(builder).finish();
  result.wire.badIndexFaces = result.leftOut.badIndexFaces;
  return result;
}

}  // namespace kelmo
