#pragma once
// The model file's reading rules applied to chunks of the file in parallel:
// one pass counts each chunk's tokens, lines and any Ctrl-Z, which gives
// every chunk the place of its first number in the list; a second pass
// reads each chunk's numbers straight into their places. The records and
// the report of the first bad token are exactly the one-pass reader's.
#include <cstddef>
#include <functional>
#include <optional>

#include "core/ModelPoint.h"
#include "model/ModelFile.h"

namespace kelmo {

class ThreadPool;

// Reads up to size bytes at offset into out: the count read, short only at
// the end of the data, or -1 on an error.
using ReadAt = std::function<long(std::size_t offset, char* out, std::size_t size)>;

struct ChunkLayout {
  std::size_t chunkBytes = 0;  // 0: from the size and the pool
  std::size_t blockBytes = std::size_t{64} << 10;
};

enum class ChunkedLoad { Done, ReadFailed, Changed };

// Appends the records of the size bytes that read gives. Changed: the data
// did not read the same in both passes (the file changed), the list is as
// before and the caller reads it again some other way.
ChunkedLoad LoadModelChunked(const ReadAt& read, std::size_t size, TObjectDataList& list,
                             ModelLoadResult& result, ThreadPool& pool, const ChunkLayout& layout = {});

}  // namespace kelmo
