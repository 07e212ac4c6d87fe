/*
 * Gives the mesh library read-only access to files through its own IOSystem interface. Open checks
 * the mode, file type and size before it wraps the descriptor in a SafeStream, which the library
 * reads and seeks in and hands back to Close. A refusal is a null stream, not an exception.
 */
#include "model/mesh/SafeIOSystem.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include <assimp/IOStream.hpp>

#include "fileio/ReadFile.h"

namespace kelmo {

namespace {

// Buffered like the library's own streams, over a descriptor opened by our rules.
class SafeStream : public Assimp::IOStream {
 public:
  SafeStream(std::FILE* file, std::size_t size) : file_(file), size_(size) {}
  ~SafeStream() override { std::fclose(file_); }
  SafeStream(const SafeStream&) = delete;
  SafeStream& operator=(const SafeStream&) = delete;

  size_t Read(void* buffer, size_t size, size_t count) override {
    // Returns whole items read, not bytes, so a short count means the end or an error.
    return size == 0 ? 0 : std::fread(buffer, size, count, file_);
  }
  size_t Write(const void*, size_t, size_t) override { return 0; }
  aiReturn Seek(size_t offset, aiOrigin origin) override {
    const int whence = origin == aiOrigin_SET ? SEEK_SET : origin == aiOrigin_CUR ? SEEK_CUR : SEEK_END;
    return ::fseeko(file_, off_t(offset), whence) == 0 ? aiReturn_SUCCESS : aiReturn_FAILURE;
  }
  size_t Tell() const override { return size_t(::ftello(file_)); }
  // The size found when opening; it does not follow later changes to the file.
  size_t FileSize() const override { return size_; }
  void Flush() override {}

 private:
  std::FILE* file_;
  std::size_t size_;
};

}  // namespace

bool SafeIOSystem::Exists(const char* file) const {
  struct stat info {};
  return file != nullptr && ::stat(file, &info) == 0 && S_ISREG(info.st_mode);
}

Assimp::IOStream* SafeIOSystem::Open(const char* file, const char* mode) {
  // "rb" passes, while "wb", "ab" and "r+" are refused.
  if (file == nullptr || mode == nullptr || std::strpbrk(mode, "wa+") != nullptr) return nullptr;
  OpenedFile opened = openRegularFile(file);
  if (opened.status != ReadStatus::Ok || std::uint64_t(opened.info.st_size) > kLargestMeshFile)
    return nullptr;
  std::FILE* stream = ::fdopen(opened.fd.get(), "rb");
  if (stream == nullptr) return nullptr;
  // Released only after fdopen has succeeded: until then the descriptor still belongs to opened,
  // and afterwards fclose closes it.
  opened.fd.release();  // the stream owns it now
  return new SafeStream(stream, std::size_t(opened.info.st_size));
}

void SafeIOSystem::Close(Assimp::IOStream* stream) { delete stream; }

}  // namespace kelmo
