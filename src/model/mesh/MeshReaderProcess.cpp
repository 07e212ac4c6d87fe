#include "model/mesh/MeshReaderProcess.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <limits>
#include <new>

#include "model/mesh/MeshTransport.h"

namespace kelmo {

namespace {

template <class T>
bool parseNumber(const std::string& text, T& value) {
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && at == end;
}

// The library catches what it throws itself and reports a failed read, so
// a failed allocation is noted where it happens.
std::atomic<bool> allocationFailed{false};

void noteFailedAllocation() {
  allocationFailed.store(true);
  std::set_new_handler(nullptr);
  throw std::bad_alloc();
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// A sanitized reader that meets its ceiling gets null from malloc, as an
// unsanitized one does, rather than ending with a report.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }
#endif

std::vector<std::string> meshReaderArguments(const MeshReaderArguments& a) {
  std::vector<std::string> args = {"--memory",  std::to_string(a.limits.memoryBytes),
                                   "--seconds", std::to_string(a.limits.seconds),
                                   "--parent",  std::to_string(a.parent)};
  if (!a.faces) args.emplace_back("--no-faces");
  args.push_back(a.file);
  return args;
}

std::optional<MeshReaderArguments> parseMeshReaderArguments(const std::vector<std::string>& args) {
  const bool noFaces = args.size() == 8 && args[6] == "--no-faces";
  if ((args.size() != 7 && !noFaces) || args[0] != "--memory" || args[2] != "--seconds" ||
      args[4] != "--parent")
    return std::nullopt;
  MeshReaderArguments a;
  if (!parseNumber(args[1], a.limits.memoryBytes) || !parseNumber(args[3], a.limits.seconds) ||
      !parseNumber(args[5], a.parent) || args.back().empty())
    return std::nullopt;
  a.file = args.back();
  a.faces = !noFaces;
  return a;
}

int runMeshReader(int argc, char** argv, const MeshReadFunction& read) {
  const std::optional<MeshReaderArguments> args =
      parseMeshReaderArguments(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  if (!args || !applyMeshReaderLimits(args->limits, args->parent)) return 2;
  // A viewer that has gone makes the progress write fail, not this process end.
  std::signal(SIGPIPE, SIG_IGN);
  std::set_new_handler(noteFailedAllocation);
  // One mesh is read and the process ends, while big arrays (vertex copies,
  // keys, buckets) come and go many times on the way: freed memory is kept
  // for the next one instead of handed back and faulted in afresh, zeroed
  // page by page (a sixth of a 2M-triangle read). The address-space ceiling
  // holds for this memory as for any.
  ::mallopt(M_MMAP_MAX, 0);
  ::mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
  ::mallopt(M_TOP_PAD, 64 << 20);

  int lastStep = -1;
  const LoadProgress progress = [&lastStep](double fraction) {
    const int step = static_cast<int>(std::clamp(fraction, 0.0, 1.0) * 255);
    if (step == lastStep) return true;
    lastStep = step;
    const auto byte = static_cast<unsigned char>(step);
    ssize_t n = 0;
    do {
      n = ::write(kMeshProgressFd, &byte, 1);
    } while (n < 0 && errno == EINTR);
    return n == 1;
  };

  MeshReadResult result;
  TObjectDataList points;
  bool escaped = false;
  try {
    result = read(args->file, points, progress);
  } catch (const std::bad_alloc&) {
    escaped = true;
  }
  // A failed allocation the library recovered from does not spoil a good read.
  if (escaped || (allocationFailed.load() && result.status != MeshReadResult::Status::Ok)) {
    points = TObjectDataList();
    result = MeshReadResult();
    result.status = MeshReadResult::Status::OutOfMemory;
  }
  if (!args->faces) result.faces = ModelFaces();
  if (!writeMeshResult(kMeshResultFd, result, points)) return 1;
  // The viewer takes the result as soon as the progress pipe closes, while
  // this process still gives its memory back.
  ::close(kMeshProgressFd);
  return 0;
}

}  // namespace kelmo
