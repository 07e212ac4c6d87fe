#pragma once
// Reading the model data file.
#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/ModelPoint.h"

namespace kelmo {

class ThreadPool;

struct ModelLoadResult {
  bool ok = true;        // false: a token that is not a number stopped the reading
  std::size_t line = 0;  // 1-based line of the bad token
  std::string token;     // the bad token's bytes as in the file (8-bit text), cut to 40
};

// Appends one record per three numbers to list, with the file's reading rules
// (separators 0..32, Ctrl-Z ends the data, the extra (0,0,0) record after
// trailing separators, an incomplete last record completed with zeros).
// On a bad token the records before it stay in list.
ModelLoadResult LoadModelFile(std::string_view bytes, TObjectDataList& list);

// The same for a file read in blocks of kModelReadBlock bytes, so loading
// needs little more memory than the list itself; nullopt when the file
// cannot be opened as a regular file or a read fails.
// Files of kChunkedFromBytes and more are read in chunks on every core.
inline constexpr std::size_t kModelReadBlock = std::size_t{1} << 20;
inline constexpr std::size_t kChunkedFromBytes = std::size_t{4} << 20;
std::optional<ModelLoadResult> loadModelFromFile(const std::string& path, TObjectDataList& list);
// The same on the given pool's threads (one thread: in one pass).
std::optional<ModelLoadResult> loadModelFromFile(const std::string& path, TObjectDataList& list,
                                                 ThreadPool& pool);
// The same, giving up with nullopt once stop is set (asked before every block
// any thread reads), so a signal or a cancel ends the read of a large file at once.
std::optional<ModelLoadResult> loadModelFromFile(const std::string& path, TObjectDataList& list,
                                                 ThreadPool& pool, const std::atomic<bool>* stop);

}  // namespace kelmo
