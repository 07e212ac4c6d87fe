// The model reader against an independent count of its tokens: every pass
// reads three numbers, so the record count follows from the token count.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "model/ModelFile.h"
#include "model/ModelReader.h"
#include "model/NumberGrammar.h"

namespace {

bool isSeparator(unsigned char c) { return c <= 32 && c != 26; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (auto eof = bytes.find('\x1a'); eof != std::string_view::npos) bytes = bytes.substr(0, eof);

  std::size_t tokens = 0;
  std::size_t badToken = SIZE_MAX;
  std::size_t i = 0;
  bool trailingSeparators = false;
  while (i < bytes.size()) {
    if (isSeparator(static_cast<unsigned char>(bytes[i]))) {
      ++i;
      trailingSeparators = true;
      continue;
    }
    std::size_t start = i;
    while (i < bytes.size() && !isSeparator(static_cast<unsigned char>(bytes[i]))) ++i;
    trailingSeparators = false;
    if (badToken == SIZE_MAX && !kelmo::parseDecimal(bytes.substr(start, i - start))) badToken = tokens;
    ++tokens;
  }

  kelmo::TObjectDataList list;
  const auto result = kelmo::LoadModelFile(std::string_view(reinterpret_cast<const char*>(data), size), list);

  std::size_t expected;
  if (badToken != SIZE_MAX) {
    expected = badToken / 3;
    if (result.ok) std::abort();
  } else {
    expected = (tokens + 2) / 3 + ((tokens % 3 == 0 && trailingSeparators) ? 1 : 0);
    if (!result.ok) std::abort();
  }
  if (list.Count() != expected) std::abort();

  // Fed in small blocks, the reader gives the same records and the same report.
  const std::size_t blockSize = size == 0 ? 1 : 1 + data[0] % 13;
  kelmo::TObjectDataList blocks;
  kelmo::ModelReader reader(blocks);
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  for (std::size_t at = 0; at < size; at += blockSize)
    if (!reader.feed(all.substr(at, blockSize))) break;
  const auto blockResult = reader.finish();
  if (blockResult.ok != result.ok || blockResult.line != result.line || blockResult.token != result.token ||
      blocks.Count() != list.Count())
    std::abort();
  for (std::size_t i = 0; i < list.Count(); ++i) {
    const auto& a = list[i];
    const auto& b = blocks[i];
    if (std::memcmp(&a, &b, sizeof a) != 0) std::abort();
  }
  return 0;
}
