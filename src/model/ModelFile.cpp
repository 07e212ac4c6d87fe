#include "model/ModelFile.h"

#include <unistd.h>

#include <cerrno>

#include "fileio/ReadFile.h"
#include "model/ChunkedModelReader.h"
#include "model/ModelReader.h"
#include "parallel/ThreadPool.h"

namespace kelmo {
namespace {

// Hands the file's blocks, from its start, to consume until it returns false
// or the file ends; false on a read error or once stopped() says so.
template <class Consume, class Stopped>
bool forEachBlock(int fd, std::string& buffer, Consume consume, Stopped stopped) {
  if (::lseek(fd, 0, SEEK_SET) != 0) return false;
  for (;;) {
    if (stopped()) return false;
    const long n = readSome(fd, buffer.data(), buffer.size());
    if (n < 0) return false;
    if (n == 0) return true;
    if (!consume(std::string_view(buffer.data(), static_cast<std::size_t>(n)))) return true;
  }
}

}  // namespace

ModelLoadResult LoadModelFile(std::string_view bytes, TObjectDataList& list) {
  TokenCounter counter;
  counter.feed(bytes);
  list.reserve(list.Count() + counter.recordsAtMost());
  ModelReader reader(list);
  reader.feed(bytes);
  return reader.finish();
}

std::optional<ModelLoadResult> loadModelFromFile(const std::string& path, TObjectDataList& list) {
  return loadModelFromFile(path, list, ThreadPool::shared());
}

std::optional<ModelLoadResult> loadModelFromFile(const std::string& path, TObjectDataList& list,
                                                 ThreadPool& pool) {
  return loadModelFromFile(path, list, pool, nullptr);
}

std::optional<ModelLoadResult> loadModelFromFile(const std::string& path, TObjectDataList& list,
                                                 ThreadPool& pool, const std::atomic<bool>* stop) {
  const auto stopped = [stop] { return stop != nullptr && stop->load(std::memory_order_relaxed); };
  const OpenedFile file = openRegularFile(path);
  if (file.status != ReadStatus::Ok) return std::nullopt;
  const auto size = static_cast<std::size_t>(file.info.st_size);
  if (pool.threads() > 1 && size >= kChunkedFromBytes) {
    const int fd = file.fd.get();
    const ReadAt read = [fd, &stopped](std::size_t offset, char* out, std::size_t n) -> long {
      if (stopped()) return -1;
      for (;;) {
        const ssize_t got = ::pread(fd, out, n, static_cast<off_t>(offset));
        if (got >= 0 || errno != EINTR) return static_cast<long>(got);
      }
    };
    ModelLoadResult result;
    switch (LoadModelChunked(read, size, list, result, pool)) {
      case ChunkedLoad::Done:
        return result;
      case ChunkedLoad::ReadFailed:
        return std::nullopt;
      case ChunkedLoad::Changed:
        break;  // read again in one pass, as it is now
    }
  }
  // Two passes over blocks instead of the whole text in memory: the first
  // counts what the list must hold, the second reads the records.
  std::string buffer(kModelReadBlock, '\0');
  TokenCounter counter;
  if (!forEachBlock(
          file.fd.get(), buffer,
          [&](std::string_view block) {
            counter.feed(block);
            return true;
          },
          stopped))
    return std::nullopt;
  list.reserve(list.Count() + counter.recordsAtMost());
  ModelReader reader(list);
  if (!forEachBlock(
          file.fd.get(), buffer, [&](std::string_view block) { return reader.feed(block); }, stopped))
    return std::nullopt;
  return reader.finish();
}

}  // namespace kelmo
