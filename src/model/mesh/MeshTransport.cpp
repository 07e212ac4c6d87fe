#include "model/mesh/MeshTransport.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "parallel/ThreadPool.h"

namespace kelmo {

namespace {

constexpr std::uint64_t kMagic = 0x6b656c6d6f6d7368;  // "kelmomsh"
constexpr std::uint32_t kVersion = 3;

struct Header {
  std::uint64_t magic = kMagic;
  std::uint32_t version = kVersion;
  std::uint32_t status = 0;
  std::uint64_t detailBytes = 0;
  std::uint64_t points = 0;
  std::uint64_t faceVertices = 0;
  std::uint64_t triangles = 0;
  // What the file holds that is not drawn.
  std::uint64_t badIndexFaces = 0, droppedFaces = 0, headerFaces = 0;
  std::uint64_t triangleStrips = 0;
};
static_assert(sizeof(TModelPoint) == 3 * sizeof(double), "points travel as raw triples");
using FaceVertex = std::array<double, 3>;
using Triangle = std::array<std::uint32_t, 3>;

// The bytes of count elements of size each, or nullopt past left.
bool takeBytes(std::uint64_t count, std::uint64_t size, std::uint64_t& left) {
  if (count > left / size) return false;
  left -= count * size;
  return true;
}

bool writeAll(int fd, const void* data, std::size_t size, off_t& at) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::pwrite(fd, bytes, size, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= std::size_t(n);
    at += n;
  }
  return true;
}

bool readAll(int fd, void* data, std::size_t size, off_t& at) {
  char* bytes = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t n = ::pread(fd, bytes, size, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= std::size_t(n);
    at += n;
  }
  return true;
}

}  // namespace

namespace {

// Big blocks are copied in pieces on the program's threads, so the page
// faults of the memory they go to are taken side by side, not one by one.
void copyOnThreads(void* to, const void* from, std::size_t size) {
  constexpr std::size_t kPiece = std::size_t{4} << 20;
  if (size < 2 * kPiece) {
    if (size > 0) std::memcpy(to, from, size);
    return;
  }
  ThreadPool::shared().run((size + kPiece - 1) / kPiece, [&](std::size_t p) {
    const std::size_t at = p * kPiece;
    std::memcpy(static_cast<char*>(to) + at, static_cast<const char*>(from) + at,
                std::min(kPiece, size - at));
  });
}

// The result's parts in the order they lie in the file.
struct Block {
  const void* data;
  std::size_t size;
};

// Written through a mapping of the whole file, filled on threads; false
// when the file cannot be mapped (a ceiling on the address space), and then
// nothing is written.
bool writeMapped(int fd, const std::vector<Block>& blocks, std::size_t total) {
  void* at = ::mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (at == MAP_FAILED) return false;
  char* into = static_cast<char*>(at);
  for (const Block& b : blocks) {
    copyOnThreads(into, b.data, b.size);
    into += b.size;
  }
  return ::munmap(at, total) == 0;
}

}  // namespace

bool writeMeshResult(int fd, const MeshReadResult& result, const TObjectDataList& points) {
  Header header;
  header.status = static_cast<std::uint32_t>(result.status);
  header.detailBytes = result.detail.size();
  header.points = points.Count();
  header.faceVertices = result.faces.vertices.size();
  header.triangles = result.faces.triangles.size();
  header.badIndexFaces = result.leftOut.badIndexFaces;
  header.droppedFaces = result.leftOut.droppedFaces;
  header.headerFaces = result.leftOut.headerFaces;
  header.triangleStrips = result.leftOut.triangleStrips ? 1 : 0;
  const std::vector<Block> blocks = {
      {&header, sizeof header},
      {result.detail.data(), result.detail.size()},
      {points.data(), points.Count() * sizeof(TModelPoint)},
      {result.faces.vertices.data(), result.faces.vertices.size() * sizeof(FaceVertex)},
      {result.faces.triangles.data(), result.faces.triangles.size() * sizeof(Triangle)}};
  std::size_t total = 0;
  for (const Block& b : blocks) total += b.size;
  if (::ftruncate(fd, 0) != 0) return false;
  if (::ftruncate(fd, static_cast<off_t>(total)) == 0 && writeMapped(fd, blocks, total)) return true;
  off_t at = 0;
  if (::ftruncate(fd, 0) != 0) return false;
  for (const Block& b : blocks) {
    if (!writeAll(fd, b.data, b.size, at)) return false;
  }
  return true;
}

namespace {

// The result's bytes, mapped where the reader can no longer change them:
// sealed against writes and changes of size first, so nothing read from the
// mapping can change under the checks or vanish (a mapping cut short ends
// the viewer). Empty when the descriptor cannot be sealed.
class SealedBytes {
 public:
  explicit SealedBytes(int fd) {
    struct stat info {};
    if (::fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE) != 0 ||
        ::fstat(fd, &info) != 0 || info.st_size <= 0)
      return;
    void* at = ::mmap(nullptr, std::size_t(info.st_size), PROT_READ, MAP_SHARED, fd, 0);
    if (at == MAP_FAILED) return;
    bytes_ = static_cast<const char*>(at);
    size_ = std::size_t(info.st_size);
  }
  SealedBytes(const SealedBytes&) = delete;
  SealedBytes& operator=(const SealedBytes&) = delete;
  ~SealedBytes() {
    if (bytes_ != nullptr) ::munmap(const_cast<char*>(bytes_), size_);
  }
  bool mapped() const { return bytes_ != nullptr; }
  std::size_t size() const { return size_; }
  const char* at(std::size_t offset) const { return bytes_ + offset; }

 private:
  const char* bytes_ = nullptr;
  std::size_t size_ = 0;
};

// Takes count elements of T from the bytes at offset (already checked to be
// there) into a fresh vector, copied on threads.
template <class T>
std::vector<T> elementsAt(const SealedBytes& bytes, std::size_t& offset, std::uint64_t count) {
  std::vector<T> elements(count);
  copyOnThreads(elements.data(), bytes.at(offset), count * sizeof(T));
  offset += count * sizeof(T);
  return elements;
}

}  // namespace

bool readMeshResult(int fd, MeshReadResult& result, TObjectDataList& points) {
  const SealedBytes sealed(fd);
  struct stat info {};
  if (!sealed.mapped() && ::fstat(fd, &info) != 0) return false;
  const auto size = sealed.mapped() ? std::uint64_t(sealed.size()) : static_cast<std::uint64_t>(info.st_size);
  if (size < sizeof(Header)) return false;
  Header header;
  off_t at = 0;
  if (sealed.mapped()) {
    std::memcpy(&header, sealed.at(0), sizeof header);
  } else if (!readAll(fd, &header, sizeof header, at)) {
    return false;
  }
  using Status = MeshReadResult::Status;
  const auto status = static_cast<Status>(header.status);
  // Only what a reader can find in the file itself; how the reader ended is
  // for the one who started it to say.
  if (header.magic != kMagic || header.version != kVersion ||
      (status != Status::Ok && status != Status::Unreadable && status != Status::NothingToDraw &&
       status != Status::OutOfMemory))
    return false;
  // Every size checked against the bytes there are before anything is made.
  std::uint64_t left = size - sizeof header;
  if (!takeBytes(header.detailBytes, 1, left) || !takeBytes(header.points, sizeof(TModelPoint), left) ||
      !takeBytes(header.faceVertices, sizeof(FaceVertex), left) ||
      !takeBytes(header.triangles, sizeof(Triangle), left) || left != 0)
    return false;

  std::string detail;
  ModelFaces faces;
  const std::size_t before = points.Count();
  bool read = true;
  if (sealed.mapped()) {
    std::size_t offset = sizeof header;
    detail.assign(sealed.at(offset), header.detailBytes);
    offset += header.detailBytes;
    // A result without points has no room to copy into at all.
    if (header.points > 0)
      copyOnThreads(points.appendUnset(header.points), sealed.at(offset),
                    header.points * sizeof(TModelPoint));
    offset += header.points * sizeof(TModelPoint);
    faces.vertices = elementsAt<FaceVertex>(sealed, offset, header.faceVertices);
    faces.triangles = elementsAt<Triangle>(sealed, offset, header.triangles);
  } else {
    detail.resize(header.detailBytes);
    faces.vertices.resize(header.faceVertices);
    faces.triangles.resize(header.triangles);
    TModelPoint* into = points.appendUnset(header.points);
    read = readAll(fd, detail.data(), detail.size(), at) &&
           readAll(fd, into, header.points * sizeof(TModelPoint), at) &&
           readAll(fd, faces.vertices.data(), faces.vertices.size() * sizeof(FaceVertex), at) &&
           readAll(fd, faces.triangles.data(), faces.triangles.size() * sizeof(Triangle), at);
  }
  // A corner past the vertices would be read out of bounds when drawn.
  const bool inRange =
      read && std::all_of(faces.triangles.begin(), faces.triangles.end(), [&](const Triangle& t) {
        return t[0] < header.faceVertices && t[1] < header.faceVertices && t[2] < header.faceVertices;
      });
  if (!inRange) {
    points.truncate(before);
    return false;
  }
  result.status = status;
  result.detail = std::move(detail);
  result.faces = std::move(faces);
  result.leftOut =
      MeshLeftOut{header.badIndexFaces, header.droppedFaces, header.headerFaces, header.triangleStrips != 0};
  return true;
}

}  // namespace kelmo
