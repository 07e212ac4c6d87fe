// The model reader against a reference written from the file rules alone:
// separators are the bytes 0 to 32, Ctrl-Z ends the data, every three
// numbers make a record (an incomplete last one completed with zeros, and
// separators after the last number giving one more all-zero record), a
// number is [+|-] (digits [. digits*] | . digits) [(E|e) [+|-] digits] whose
// value is strtod's, and a token that is no number, a magnitude beyond a
// double or a token longer than the longest kept stops the reading with its
// line and its first 40 bytes. The reader is run on the whole data and on
// the data cut into blocks of random sizes; both must match the reference
// bit for bit.
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "model/ModelFile.h"
#include "model/ModelReader.h"

namespace {

struct Expected {
  std::vector<double> numbers;  // three per record
  bool ok = true;
  std::size_t line = 0;
  std::string token;
};

bool isSeparator(unsigned char c) { return c <= 32; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The grammar, as a small state machine of its own.
bool matchesGrammar(std::string_view t) {
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < t.size() && isDigit(t[i])) ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && isDigit(t[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t exponentDigits = 0;
    while (i < t.size() && isDigit(t[i])) ++i, ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  return i == t.size();
}

// strtod's value of an accepted token; false beyond the range of a double.
bool valueOf(std::string_view token, double& value) {
  const std::string text(token);
  errno = 0;
  value = std::strtod(text.c_str(), nullptr);
  return !(errno == ERANGE && std::isinf(value));
}

Expected reference(std::string_view bytes) {
  if (auto eof = bytes.find('\x1a'); eof != std::string_view::npos) bytes = bytes.substr(0, eof);
  Expected e;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    double record[3] = {0, 0, 0};
    for (double& number : record) {
      while (pos < bytes.size() && isSeparator(static_cast<unsigned char>(bytes[pos]))) ++pos;
      if (pos == bytes.size()) break;  // the rest of the record reads as 0
      const std::size_t start = pos;
      while (pos < bytes.size() && !isSeparator(static_cast<unsigned char>(bytes[pos]))) ++pos;
      const std::string_view token = bytes.substr(start, pos - start);
      if (token.size() > kelmo::kLongestToken || !matchesGrammar(token) || !valueOf(token, number)) {
        e.ok = false;
        e.line = 1;
        for (std::size_t i = 0; i < start; ++i) e.line += bytes[i] == '\n' ? 1 : 0;
        e.token = std::string(token.substr(0, 40));
        return e;
      }
    }
    e.numbers.insert(e.numbers.end(), record, record + 3);
  }
  return e;
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void check(const Expected& e, const kelmo::ModelLoadResult& result, const kelmo::TObjectDataList& list) {
  if (result.ok != e.ok) std::abort();
  if (!e.ok && (result.line != e.line || result.token != e.token)) std::abort();
  if (list.Count() * 3 != e.numbers.size()) std::abort();
  for (std::size_t i = 0; i < list.Count(); ++i) {
    double x, y, z;
    list[i].GetCoordinates(x, y, z);
    if (!sameBits(x, e.numbers[3 * i]) || !sameBits(y, e.numbers[3 * i + 1]) ||
        !sameBits(z, e.numbers[3 * i + 2]))
      std::abort();
  }
}

// Block sizes from a generator seeded by the data, mostly short so that
// tokens and line ends fall across block ends, now and then empty or long.
std::size_t nextBlock(std::uint64_t& state) {
  state ^= state << 13;
  state ^= state >> 7;
  state ^= state << 17;
  switch (state % 8) {
    case 0:
      return 0;
    case 1:
      return 1 + (state >> 8) % 4096;
    default:
      return 1 + (state >> 8) % 7;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  const Expected expected = reference(all);

  kelmo::TObjectDataList whole;
  check(expected, kelmo::LoadModelFile(all, whole), whole);

  std::uint64_t state = 0x9e3779b97f4a7c15ULL ^ size;
  for (std::size_t i = 0; i < size && i < 16; ++i) state = state * 31 + data[i];
  if (state == 0) state = 1;
  kelmo::TObjectDataList blocks;
  kelmo::ModelReader reader(blocks);
  for (std::size_t at = 0; at < size;) {
    const std::size_t n = std::min(nextBlock(state), size - at);
    if (!reader.feed(all.substr(at, n))) break;
    at += n;
  }
  check(expected, reader.finish(), blocks);
  return 0;
}
