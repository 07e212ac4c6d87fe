// The animation reader against a reference written from the file rules
// alone, and the writer's output read back:
// - Ctrl-Z ends the file; CR, LF and CR LF end lines.
// - The lines at the start that hold a '#' are the comment block. One whose
//   first 255 characters hold "FLIGHTPATHALIGN" sets the flag, to true when
//   those characters also hold "yes"; the last such line decides.
// - The data start on the first line without '#', unless that line's first
//   token is no number (column titles): then on the line after it.
// - A data set is the next seven tokens across line ends (separators are the
//   bytes 0 to 32); after the seventh the rest of its line is skipped. A token
//   that is no finite number (the grammar of the model file, strtod's value)
//   or the end of the data after one to six numbers gives a read error, and
//   reading goes on at the next line; so does a zoom that is no longer
//   finite once multiplied by 100. Fields are x y z yaw pitch roll and the
//   zoom divided by 100.
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "animation/AnimationFile.h"

namespace {

bool isSeparator(unsigned char c) { return c <= 32; }
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::optional<double> finiteNumber(std::string_view t) {
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < t.size() && isDigit(t[i])) ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && isDigit(t[i])) ++i, ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t exponentDigits = 0;
    while (i < t.size() && isDigit(t[i])) ++i, ++exponentDigits;
    if (exponentDigits == 0) return std::nullopt;
  }
  if (i != t.size()) return std::nullopt;
  const std::string text(t);
  errno = 0;
  const double value = std::strtod(text.c_str(), nullptr);
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

struct Reference {
  std::string_view bytes;
  std::size_t pos = 0;

  bool atEnd() const { return pos >= bytes.size(); }
  // Past the line end that ends the current line (CR LF counts as one).
  void skipLine() {
    while (!atEnd() && !isLineEnd(bytes[pos])) ++pos;
    if (atEnd()) return;
    if (bytes[pos] == '\r' && pos + 1 < bytes.size() && bytes[pos + 1] == '\n') ++pos;
    ++pos;
  }
  std::string_view currentLine() const {
    std::size_t end = pos;
    while (end < bytes.size() && !isLineEnd(bytes[end])) ++end;
    return bytes.substr(pos, end - pos);
  }
  std::string_view nextToken() {
    const std::size_t start = pos;
    while (!atEnd() && !isSeparator(static_cast<unsigned char>(bytes[pos]))) ++pos;
    return bytes.substr(start, pos - start);
  }
  void skipSeparators() {
    while (!atEnd() && isSeparator(static_cast<unsigned char>(bytes[pos]))) ++pos;
  }
};

kelmo::AnimationFileContent reference(std::string_view bytes) {
  if (auto eof = bytes.find('\x1a'); eof != std::string_view::npos) bytes = bytes.substr(0, eof);
  kelmo::AnimationFileContent content;
  Reference r{bytes};
  while (!r.atEnd()) {
    const std::string_view line = r.currentLine();
    if (line.find('#') == std::string_view::npos) break;
    const std::string_view head = line.substr(0, 255);
    if (head.find("FLIGHTPATHALIGN") != std::string_view::npos)
      content.flightPathAlign = head.find("yes") != std::string_view::npos;
    r.skipLine();
  }
  if (!r.atEnd()) {
    std::string_view line = r.currentLine();
    std::size_t i = 0;
    while (i < line.size() && isSeparator(static_cast<unsigned char>(line[i]))) ++i;
    std::size_t j = i;
    while (j < line.size() && !isSeparator(static_cast<unsigned char>(line[j]))) ++j;
    if (j > i && !finiteNumber(line.substr(i, j - i))) r.skipLine();
  }
  for (;;) {
    r.skipSeparators();
    if (r.atEnd()) break;
    double fields[7] = {};
    bool bad = false;
    for (double& field : fields) {
      r.skipSeparators();
      if (r.atEnd()) {
        bad = true;
        break;
      }
      const std::optional<double> value = finiteNumber(r.nextToken());
      if (!value) {
        bad = true;
        break;
      }
      field = *value;
    }
    r.skipLine();
    kelmo::AnimationFileItem item;
    // The zoom as the table shows it must be finite too.
    item.readError = bad || !std::isfinite(fields[6] * 100);
    if (!item.readError) {
      item.frame = {fields[0], fields[1], fields[2], fields[5], fields[4], fields[3], fields[6] * 100};
    }
    content.items.push_back(item);
  }
  return content;
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool sameFrame(const kelmo::KeyFrame& a, const kelmo::KeyFrame& b) {
  return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z) && sameBits(a.roll, b.roll) &&
         sameBits(a.pitch, b.pitch) && sameBits(a.yaw, b.yaw) && sameBits(a.zoom, b.zoom);
}

void expectSame(const kelmo::AnimationFileContent& want, const kelmo::AnimationFileContent& got) {
  if (want.flightPathAlign != got.flightPathAlign || want.items.size() != got.items.size()) std::abort();
  for (std::size_t i = 0; i < want.items.size(); ++i) {
    if (want.items[i].readError != got.items[i].readError) std::abort();
    if (!want.items[i].readError && !sameFrame(want.items[i].frame, got.items[i].frame)) std::abort();
  }
}

bool close(double a, double b, double tolerance) {
  return std::fabs(a - b) <= tolerance * std::fmax(1.0, std::fabs(a));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto content = kelmo::parseAnimationFile(bytes);
  expectSame(reference(bytes), content);

  // What the writer makes of the valid rows reads back as the same rows, by
  // the reader and by the reference alike.
  std::vector<kelmo::KeyFrame> frames;
  for (const auto& item : content.items)
    if (!item.readError) frames.push_back(item.frame);
  const bool flag = size > 0 && (data[0] & 1) != 0;
  const std::string written = kelmo::formatAnimationFile(flag, frames);
  const auto again = kelmo::parseAnimationFile(written);
  expectSame(reference(written), again);
  if (again.items.size() != frames.size() || again.flightPathAlign != flag) std::abort();
  for (std::size_t n = 0; n < frames.size(); ++n) {
    if (again.items[n].readError) std::abort();
    const auto& a = frames[n];
    const auto& b = again.items[n].frame;
    // Positions and angles keep 3 decimals, the zoom factor 5 decimals of a hundredth.
    if (!close(a.x, b.x, 1e-3) || !close(a.y, b.y, 1e-3) || !close(a.z, b.z, 1e-3) ||
        !close(a.roll, b.roll, 1e-3) || !close(a.pitch, b.pitch, 1e-3) || !close(a.yaw, b.yaw, 1e-3) ||
        !close(a.zoom, b.zoom, 1e-3))
      std::abort();
  }
  return 0;
}
