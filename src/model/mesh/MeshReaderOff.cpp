/*
 * Reads the text of an OFF file in one forward pass and hands its vertices, edges and triangles to
 * a WireframeBuilder. Lines yields the lines that hold something, and Words splits each into
 * numbers, so header, counts, vertices and faces are taken strictly in that order. The faces look
 * their corners up in the handles the vertex loop collected, which is why all vertices must come
 * first. A fault in the header, counts or vertices makes the whole file unreadable, while a bad
 * face only adds to the result's leftOut counts.
 */
#include "model/mesh/MeshReaderOff.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

#include "model/mesh/SceneWireframe.h"

namespace kelmo {

namespace {

// Lines without comments ('#' to the end) and blank lines.
class Lines {
 public:
  explicit Lines(std::string_view text) : text_(text) {}
  bool next(std::string_view& line) {
    while (at_ < text_.size()) {
      std::size_t end = text_.find('\n', at_);
      if (end == std::string_view::npos) end = text_.size();
      std::string_view l = text_.substr(at_, end - at_);
      // Without a final newline this lands one past the end of the text, which the loop's test and
      // the min in fraction() allow for.
      at_ = end + 1;
      // Cut before the blank test, so a line holding only a comment is skipped too.
      if (const std::size_t hash = l.find('#'); hash != std::string_view::npos) l = l.substr(0, hash);
      if (l.find_first_not_of(" \t\r\f\v") == std::string_view::npos) continue;
      line = l;
      return true;
    }
    return false;
  }
  double fraction() const {
    return text_.empty() ? 1.0 : double(std::min(at_, text_.size())) / double(text_.size());
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

// Words of a line, one after the other.
class Words {
 public:
  explicit Words(std::string_view line) : line_(line) {}
  bool word(std::string_view& w) {
    const std::size_t start = line_.find_first_not_of(" \t\r\f\v", at_);
    if (start == std::string_view::npos) return false;
    std::size_t end = line_.find_first_of(" \t\r\f\v", start);
    if (end == std::string_view::npos) end = line_.size();
    w = line_.substr(start, end - start);
    at_ = end;
    return true;
  }
  // The whole word must parse: 3.0 or -1 fails for an unsigned type, and so does a value too big
  // for T. from_chars takes no leading plus, so it is stepped over. The word is used up even on
  // failure.
  template <class T>
  bool number(T& value) {
    std::string_view w;
    if (!word(w)) return false;
    const char* last = w.data() + w.size();
    auto [ptr, ec] = std::from_chars(w.data() + (!w.empty() && w[0] == '+' ? 1 : 0), last, value);
    return ec == std::errc() && ptr == last;
  }
  // Takes nothing from the line, so the header's tail can be probed and then read again for the
  // counts.
  std::string_view rest() const { return line_.substr(std::min(at_, line_.size())); }

 private:
  std::string_view line_;
  std::size_t at_ = 0;
};

MeshWireResult unreadable(std::string detail) {
  MeshWireResult r;
  r.status = MeshReadResult::Status::Unreadable;
  r.detail = std::move(detail);
  return r;
}

// "OFF" with the optional prefixes of the variants: ST (texture), C
// (colour), N (normal); the extra numbers follow a vertex's three and are
// not needed here. 4 (four dimensions) and n (any dimension) are refused.
bool isHeaderWord(std::string_view w, std::string& why) {
  // The prefixes are taken off in the fixed order ST, C, N: STCNOFF leaves nothing and passes,
  // NCOFF leaves C and does not. The reason is set only for the refused dimensions; otherwise the
  // caller gives its own.
  if (!w.ends_with("OFF")) return false;
  std::string_view prefix = w.substr(0, w.size() - 3);
  if (prefix.starts_with("ST")) prefix.remove_prefix(2);
  if (prefix.starts_with("C")) prefix.remove_prefix(1);
  if (prefix.starts_with("N")) prefix.remove_prefix(1);
  if (prefix.starts_with("4") || prefix.starts_with("n")) {
    why = "only three-dimensional OFF files are read";
    return false;
  }
  return prefix.empty();
}

}  // namespace

MeshWireResult readOffWireframe(std::string_view text, const LoadProgress& progress) {
  Lines lines(text);
  std::string_view line;
  if (!lines.next(line)) return unreadable("the file is empty");
  Words header(line);
  std::string_view word;
  std::string why;
  if (!header.word(word) || !isHeaderWord(word, why)) {
    return unreadable(why.empty() ? "the file does not start with OFF" : why);
  }
  // The counts may follow on the header's own line.
  Words counts(header.rest());
  std::string_view probe;
  if (!Words(header.rest()).word(probe)) {
    if (!lines.next(line)) return unreadable("the file ends before the vertex and face counts");
    counts = Words(line);
  }
  // The probe is still empty when the counts stand on a line of their own.
  if (probe == "BINARY") return unreadable("binary OFF files are not read");
  std::uint64_t vertexCount = 0, faceCount = 0;
  if (!counts.number(vertexCount) || !counts.number(faceCount)) {
    return unreadable("the vertex and face counts are not whole numbers");
  }

  MeshWireResult result;
  WireframeBuilder builder;
  // Handles of the vertices as read; only as many as the file really holds,
  // whatever its header claims.
  std::vector<std::uint32_t> handles;
  // Asked at element 0 and every 65536 after it; without a progress function it never stops the
  // read.
  const auto stopped = [&](std::uint64_t done) {
    return progress && done % 65536 == 0 && !progress(lines.fraction());
  };
  for (std::uint64_t v = 0; v < vertexCount; ++v) {
    if (stopped(v)) {
      result.status = MeshReadResult::Status::Cancelled;
      return result;
    }
    if (!lines.next(line)) {
      return unreadable("the file ends after " + std::to_string(v) + " of its " +
                        std::to_string(vertexCount) + " vertices");
    }
    Words w(line);
    double x = 0, y = 0, z = 0;
    if (!w.number(x) || !w.number(y) || !w.number(z)) {
      return unreadable("vertex " + std::to_string(v + 1) + " does not start with three numbers");
    }
    handles.push_back(builder.vertex(modelAxesOf(x, y, z)));
  }
  std::vector<std::uint32_t> corners;
  for (std::uint64_t f = 0; f < faceCount; ++f) {
    if (stopped(f)) {
      result.status = MeshReadResult::Status::Cancelled;
      return result;
    }
    if (!lines.next(line)) {
      // Cut short: what is there is drawn, and the rest said to be missing.
      result.leftOut.droppedFaces = faceCount - f;
      result.leftOut.headerFaces = faceCount;
      break;
    }
    Words w(line);
    std::uint64_t n = 0;
    corners.clear();
    bool ok = w.number(n);
    // Ends at the first missing or bad index, so a huge corner count costs no more than the words
    // on its line. Words after the last index, such as colours, are never looked at.
    for (std::uint64_t k = 0; ok && k < n; ++k) {
      std::uint64_t i = 0;
      ok = w.number(i) && i < handles.size();
      if (ok) corners.push_back(handles[i]);
    }
    // A line with an unreadable corner count or too few indices is counted here as well.
    if (!ok) {
      ++result.leftOut.badIndexFaces;
      continue;
    }
    if (corners.size() == 2) {
      builder.edge(corners[0], corners[1]);
      continue;
    }
    if (corners.size() < 3) continue;  // a point, or nothing
    // The last corner joins back to the first: four corners give 0-1, 1-2, 2-3, 3-0.
    for (std::size_t k = 0; k < corners.size(); ++k) {
      builder.edge(corners[k], corners[k + 1 == corners.size() ? 0 : k + 1]);
    }
    // Every triangle shares corner 0, so four corners give 0,1,2 and 0,2,3.
    for (std::size_t k = 1; k + 1 < corners.size(); ++k)
      builder.triangle(corners[0], corners[k], corners[k + 1]);
  }
  builder.batchDone();
  result.wire = std::move(builder).finish();
  return result;
}

}  // namespace kelmo
