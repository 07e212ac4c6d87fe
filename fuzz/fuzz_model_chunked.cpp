// The reader of chunks in parallel against the one-pass reader: for chunk
// and block sizes taken from the input's first two bytes, the records and
// the report of the first bad token must be the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "model/ChunkedModelReader.h"
#include "model/ModelFile.h"
#include "parallel/ThreadPool.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static kelmo::ThreadPool pool(3);
  if (size < 2) return 0;
  const kelmo::ChunkLayout layout{1 + std::size_t{data[0]} % 37, 1 + std::size_t{data[1]} % 11};
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);

  kelmo::TObjectDataList serial, chunked;
  const kelmo::ModelLoadResult expected = kelmo::LoadModelFile(bytes, serial);
  kelmo::ModelLoadResult result;
  const kelmo::ReadAt read = [&](std::size_t offset, char* out, std::size_t n) -> long {
    if (offset >= bytes.size()) return 0;
    n = std::min(n, bytes.size() - offset);
    std::memcpy(out, bytes.data() + offset, n);
    return static_cast<long>(n);
  };
  if (kelmo::LoadModelChunked(read, bytes.size(), chunked, result, pool, layout) != kelmo::ChunkedLoad::Done)
    std::abort();
  if (result.ok != expected.ok || result.line != expected.line || result.token != expected.token)
    std::abort();
  if (chunked.Count() != serial.Count()) std::abort();
  for (std::size_t i = 0; i < serial.Count(); ++i)
    if (std::memcmp(&chunked[i], &serial[i], sizeof(kelmo::TModelPoint)) != 0) std::abort();
  return 0;
}
