#include "model/ChunkedModelReader.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "model/ModelReader.h"
#include "model/NumberScanner.h"
#include "parallel/ThreadPool.h"

namespace kelmo {
namespace {

// What the first pass finds in the chunk [begin, end).
struct ChunkCount {
  std::size_t begin = 0, end = 0;
  bool afterSeparator = true;  // the byte before begin is a separator (or there is none)
  std::size_t tokens = 0;      // tokens that start in the chunk, before any Ctrl-Z
  std::size_t lines = 0;       // line feeds in the chunk, before any Ctrl-Z
  std::optional<std::size_t> ctrlZ;
  bool readFailed = false, shorter = false;
};

// What the second pass finds: a bad token of its own, or a sign of change.
struct ChunkRead {
  std::optional<BadToken> bad;
  std::size_t badIndex = 0;  // the bad token's place among the chunk's tokens
  bool readFailed = false, changed = false;
};

// Number `slot` of those that follow points, three per point.
double& Slot(TModelPoint* points, std::size_t slot) {
  TModelPoint& p = points[slot / 3];
  return slot % 3 == 0 ? p.X : slot % 3 == 1 ? p.Y : p.Z;
}

// Reads exactly [offset, offset + size) unless the data end first.
bool ReadBlock(const ReadAt& read, std::size_t offset, std::string& buffer, std::size_t size,
               std::size_t& got) {
  buffer.resize(size);
  got = 0;
  while (got < size) {
    const long n = read(offset + got, buffer.data() + got, size - got);
    if (n < 0) return false;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

void CountChunk(const ReadAt& read, ChunkCount& c, std::size_t blockBytes) {
  std::string buffer;
  std::size_t got = 0;
  if (c.begin > 0) {
    if (!ReadBlock(read, c.begin - 1, buffer, 1, got)) {
      c.readFailed = true;
      return;
    }
    if (got != 1) {
      c.shorter = true;
      return;
    }
    c.afterSeparator = isModelSeparator(buffer[0]);
  }
  TokenCounter counter(c.afterSeparator);
  for (std::size_t at = c.begin; at < c.end; at += got) {
    if (!ReadBlock(read, at, buffer, std::min(blockBytes, c.end - at), got)) {
      c.readFailed = true;
      return;
    }
    if (got == 0) {
      c.shorter = true;
      return;
    }
    std::string_view block(buffer.data(), got);
    const std::size_t z = block.find(kModelEnd);
    if (z != std::string_view::npos) block = block.substr(0, z);
    counter.feed(block);
    c.lines += static_cast<std::size_t>(std::count(block.begin(), block.end(), '\n'));
    if (z != std::string_view::npos) {
      c.ctrlZ = at + z;
      break;
    }
  }
  c.tokens = counter.tokens();
}

// Reads the chunk's own tokens into slots [first, first + c.tokens) of the
// numbers that follow points (three per point); its last token may run on
// past its end, up to dataEnd.
void ReadChunk(const ReadAt& read, const ChunkCount& c, std::size_t firstLine, std::size_t dataEnd,
               std::size_t blockBytes, TModelPoint* points, std::size_t first, ChunkRead& out) {
  if (c.tokens == 0) return;
  std::string buffer;
  std::size_t got = 0;
  std::size_t at = c.begin;
  // A token that runs in from the chunk before is that chunk's.
  if (!c.afterSeparator) {
    for (;;) {
      if (at >= dataEnd) {
        out.changed = true;
        return;
      }
      if (!ReadBlock(read, at, buffer, std::min(blockBytes, dataEnd - at), got)) {
        out.readFailed = true;
        return;
      }
      if (got == 0) {
        out.changed = true;
        return;
      }
      const char* start = buffer.data();
      const char* stop = scanner_detail::tokenEnd(start, start + got);
      at += static_cast<std::size_t>(stop - start);
      if (stop != start + got) break;
    }
  }
  NumberScanner scanner(firstLine);
  const auto take = [&](double v) {
    const std::size_t local = scanner.tokens() - 1;
    if (local >= c.tokens) {
      out.changed = true;
      return;
    }
    Slot(points, first + local) = v;
  };
  while (scanner.tokens() < c.tokens && !out.changed) {
    if (at >= dataEnd) {
      scanner.finish(take);
      break;
    }
    if (at >= c.end && !scanner.inToken()) break;  // the next chunk's tokens are not this one's
    if (!ReadBlock(read, at, buffer, std::min(blockBytes, dataEnd - at), got)) {
      out.readFailed = true;
      return;
    }
    if (got == 0) {
      out.changed = true;  // shorter than the first pass found it
      return;
    }
    std::string_view block(buffer.data(), got);
    // Past the chunk's end only its last token is read, up to the separator that ends it.
    if (at + got > c.end) {
      const std::size_t own = at >= c.end ? 0 : c.end - at;
      if (own > 0 && isModelSeparator(block[own - 1])) {
        block = block.substr(0, own);  // the next chunk's first token starts at its start
      } else {
        const char* stop = scanner_detail::tokenEnd(block.data() + own, block.data() + block.size());
        if (stop != block.data() + block.size())
          block = block.substr(0, static_cast<std::size_t>(stop - block.data()) + 1);
      }
    }
    if (!scanner.feed(block, take)) break;
    at += block.size();
  }
  if (scanner.bad()) {
    out.bad = scanner.bad();
    out.badIndex = scanner.tokens();
  } else if (scanner.tokens() != c.tokens) {
    out.changed = true;
  }
}

}  // namespace

ChunkedLoad LoadModelChunked(const ReadAt& read, std::size_t size, TObjectDataList& list,
                             ModelLoadResult& result, ThreadPool& pool, const ChunkLayout& layout) {
  const std::size_t threads = static_cast<std::size_t>(pool.threads());
  const std::size_t chunkBytes = layout.chunkBytes > 0
                                     ? layout.chunkBytes
                                     : std::max<std::size_t>(std::size_t{1} << 20, size / (4 * threads) + 1);
  const std::size_t blockBytes = std::max<std::size_t>(1, layout.blockBytes);
  std::vector<ChunkCount> chunks;
  for (std::size_t begin = 0; begin < size; begin += chunkBytes) {
    ChunkCount c;
    c.begin = begin;
    c.end = std::min(size, begin + chunkBytes);
    chunks.push_back(c);
  }
  pool.run(chunks.size(), [&](std::size_t i) { CountChunk(read, chunks[i], blockBytes); });

  // Every chunk's place: its first token's and its first line's.
  std::size_t dataEnd = size, tokens = 0, lines = 0, used = 0;
  std::vector<std::size_t> firstToken, firstLine;
  for (const ChunkCount& c : chunks) {
    if (c.readFailed) return ChunkedLoad::ReadFailed;
    if (c.shorter) return ChunkedLoad::Changed;
    firstToken.push_back(tokens);
    firstLine.push_back(lines + 1);
    tokens += c.tokens;
    lines += c.lines;
    ++used;
    if (c.ctrlZ) {
      dataEnd = *c.ctrlZ;
      break;
    }
  }
  chunks.resize(used);
  // Separators after the last number start one more record, which reads as zeros.
  bool trailingSeparator = false;
  if (dataEnd > 0) {
    std::string last;
    std::size_t got = 0;
    if (!ReadBlock(read, dataEnd - 1, last, 1, got)) return ChunkedLoad::ReadFailed;
    if (got != 1) return ChunkedLoad::Changed;
    trailingSeparator = isModelSeparator(last[0]);
  }
  const std::size_t records = (tokens + 2) / 3 + (tokens % 3 == 0 && trailingSeparator ? 1 : 0);

  const std::size_t before = list.Count();
  TModelPoint* points = list.appendUnset(records);
  std::vector<ChunkRead> reads(chunks.size());
  pool.run(chunks.size(), [&](std::size_t i) {
    ReadChunk(read, chunks[i], firstLine[i], dataEnd, blockBytes, points, firstToken[i], reads[i]);
  });
  for (std::size_t i = 0; i < reads.size(); ++i) {
    if (reads[i].readFailed || reads[i].changed) {
      list.truncate(before);
      return reads[i].readFailed ? ChunkedLoad::ReadFailed : ChunkedLoad::Changed;
    }
    if (reads[i].bad) {
      // The records before the first bad token stay, as the one-pass reader leaves them.
      list.truncate(before + (firstToken[i] + reads[i].badIndex) / 3);
      list.shrink_to_fit();
      result = BadTokenResult(*reads[i].bad);
      return ChunkedLoad::Done;
    }
  }
  // The slots no token sets: the rest of an incomplete last record, and the
  // record that separators after the last number start.
  for (std::size_t slot = tokens; slot < 3 * records; ++slot) Slot(points, slot) = 0;
  result = ModelLoadResult{};
  return ChunkedLoad::Done;
}

}  // namespace kelmo
