/*
 * Opens the FFmpeg libraries at run time and fills a table of function pointers from them.
 * loadFfmpeg() hands out the table only when every library opened and every function was found.
 */
#include "export/FfmpegLibraries.h"

#include <dlfcn.h>

#include <array>

namespace kelmo {

namespace {

struct Loaded {
  FfmpegFunctions functions;
  std::string reason;
  bool complete = false;
};

Loaded Load() {
  Loaded loaded;
  // By soname, so only the ABI the program was built against is taken.
  const std::array<std::string, 4> names = {
      "libavutil.so." + std::to_string(LIBAVUTIL_VERSION_MAJOR),
      "libavcodec.so." + std::to_string(LIBAVCODEC_VERSION_MAJOR),
      "libavformat.so." + std::to_string(LIBAVFORMAT_VERSION_MAJOR),
      "libswscale.so." + std::to_string(LIBSWSCALE_VERSION_MAJOR),
  };
  std::array<void*, 4> handles{};
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Kept open for the rest of the process: encoders may still run.
    handles[i] = dlopen(names[i].c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handles[i] == nullptr) {
      const char* why = dlerror();
      // dlerror() may return null, which a std::string must not be built from; the library's name
      // then stands in.
      loaded.reason = why != nullptr ? why : names[i];
      return loaded;
    }
  }
  auto find = [&](const char* name) -> void* {
    for (void* handle : handles)
      if (void* symbol = dlsym(handle, name)) return symbol;
    // The first missing function is the one named; later misses leave the reason alone.
    if (loaded.reason.empty()) loaded.reason = std::string("FFmpeg has no ") + name;
    return nullptr;
  };
  bool all = true;
// One lookup per listed name; a miss clears `all` for good, yet the remaining names are still
// looked up.
#define KELMO_FFMPEG_FIND(name)                                                           \
  loaded.functions.name = reinterpret_cast<decltype(loaded.functions.name)>(find(#name)); \
  all = all && loaded.functions.name != nullptr;
  KELMO_FFMPEG_FUNCTIONS(KELMO_FFMPEG_FIND)
#undef KELMO_FFMPEG_FIND
  loaded.complete = all;
  return loaded;
}

}  // namespace

const FfmpegFunctions* loadFfmpeg(std::string* reason) {
  // A failed load is kept too, so later calls return null without trying again.
  static const Loaded loaded = Load();
  if (!loaded.complete && reason != nullptr) *reason = loaded.reason;
  return loaded.complete ? &loaded.functions : nullptr;
}

}  // namespace kelmo
