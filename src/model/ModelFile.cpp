#include "model/ModelFile.h"

#include <unistd.h>

#include "fileio/ReadFile.h"
#include "model/ModelReader.h"

namespace kelmo {
namespace {

// Hands the file's blocks, from its start, to consume until it returns false
// or the file ends; false only on a read error.
template <class Consume>
bool forEachBlock(int fd, std::string& buffer, Consume consume) {
  if (::lseek(fd, 0, SEEK_SET) != 0) return false;
  for (;;) {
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
  const OpenedFile file = openRegularFile(path);
  if (file.status != ReadStatus::Ok) return std::nullopt;
  // Two passes over blocks instead of the whole text in memory: the first
  // counts what the list must hold, the second reads the records.
  std::string buffer(kModelReadBlock, '\0');
  TokenCounter counter;
  if (!forEachBlock(file.fd.get(), buffer, [&](std::string_view block) {
        counter.feed(block);
        return true;
      }))
    return std::nullopt;
  list.reserve(list.Count() + counter.recordsAtMost());
  ModelReader reader(list);
  if (!forEachBlock(file.fd.get(), buffer, [&](std::string_view block) { return reader.feed(block); }))
    return std::nullopt;
  return reader.finish();
}

}  // namespace kelmo
