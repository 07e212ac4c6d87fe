#pragma once
// The files the mesh library opens, the model itself and those it names (an
// OBJ's material library, a glTF's buffers), under the rules of our own
// reads: opened without blocking, only regular files, and none larger than
// kLargestMeshFile, so a FIFO or a device named in a file cannot stop the
// reading.
#include <cstdint>

#include <assimp/IOSystem.hpp>

namespace kelmo {

// The memory ceiling's top: the library holds a whole file in memory.
inline constexpr std::uint64_t kLargestMeshFile = std::uint64_t{8} << 30;

class SafeIOSystem : public Assimp::IOSystem {
 public:
  bool Exists(const char* file) const override;
  char getOsSeparator() const override { return '/'; }
  // Reading only: a mode that writes gives no stream.
  Assimp::IOStream* Open(const char* file, const char* mode = "rb") override;
  void Close(Assimp::IOStream* stream) override;
};

}  // namespace kelmo
