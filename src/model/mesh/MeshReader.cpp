#include "model/mesh/MeshReader.h"

#include <sys/mman.h>

#include <assimp/scene.h>
#include <assimp/Importer.hpp>
#include <assimp/ProgressHandler.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

#include "fileio/ReadFile.h"
#include "model/mesh/MeshReaderObj.h"
#include "model/mesh/MeshReaderOff.h"
#include "model/mesh/MeshReaderStl.h"
#include "model/mesh/SafeIOSystem.h"
#include "model/mesh/SceneWireframe.h"
#include "parallel/ThreadPool.h"

namespace kelmo {

namespace {

// The library's share of the work; conversion takes the rest.
constexpr double kLibraryShare = 0.8;

class ProgressBridge : public Assimp::ProgressHandler {
 public:
  explicit ProgressBridge(const LoadProgress& progress) : progress_(progress) {}
  bool Update(float percentage) override {
    if (!progress_ || percentage < 0) return !cancelled_;
    if (!progress_(std::min(1.0, double(percentage)) * kLibraryShare)) cancelled_ = true;
    return !cancelled_;
  }
  bool cancelled() const { return cancelled_; }

 private:
  const LoadProgress& progress_;
  bool cancelled_ = false;
};

bool hasExtension(const std::string& path, std::string_view extension) {
  const std::size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return false;
  std::string e = path.substr(dot + 1);
  std::transform(e.begin(), e.end(), e.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return e == extension;
}

// A PLY file's header counts its faces; the library may deliver fewer (it
// reads triangle strips only in part), which is worth saying.
struct PlyHeader {
  std::size_t faces = 0;
  bool strips = false;
};
PlyHeader plyHeaderOf(const std::string& path) {
  PlyHeader header;
  const OpenedFile file = openRegularFile(path);
  if (file.status != ReadStatus::Ok) return header;
  std::string text(4096, '\0');
  const long got = readSome(file.fd.get(), text.data(), text.size());
  text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  const std::size_t end = text.find("end_header");
  if (!text.starts_with("ply") || end == std::string::npos) return header;
  std::size_t at = 0;
  while (at < end) {
    std::size_t eol = text.find('\n', at);
    if (eol == std::string::npos) eol = end;
    const std::string_view line(text.data() + at, eol - at);
    for (const auto& [name, isStrips] : {std::pair{std::string_view("element face "), false},
                                         std::pair{std::string_view("element tristrips "), true}}) {
      if (!line.starts_with(name)) continue;
      std::size_t count = 0;
      const std::string_view number = line.substr(name.size());
      std::from_chars(number.data(), number.data() + number.size(), count);
      if (isStrips) {
        header.strips = count > 0;
      } else {
        header.faces = count;
      }
    }
    at = eol + 1;
  }
  return header;
}

// By its size against the count in its header, without reading the rest:
// an ASCII file goes to the library unread.
bool isBinaryStlFile(const std::string& path) {
  const OpenedFile file = openRegularFile(path);
  if (file.status != ReadStatus::Ok || file.info.st_size < 84) return false;
  char header[84];
  std::size_t got = 0;
  while (got < sizeof header) {
    const long n = readSome(file.fd.get(), header + got, sizeof header - got);
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  std::uint64_t count = 0;
  for (int i = 3; i >= 0; --i) count = count << 8 | static_cast<unsigned char>(header[80 + i]);
  return static_cast<std::uint64_t>(file.info.st_size) == 84 + 50 * count;
}

// A file our own readers take whole, mapped rather than copied: the pages
// the system already holds are read where they are, by the reader's threads
// side by side. Not mapped (and left to the library) when it is not a
// regular file, is empty or larger than any file read whole. A file cut
// short under the mapping while it is read ends the reader process, which
// the viewer reports as such.
class MappedFile {
 public:
  explicit MappedFile(const std::string& path) {
    const OpenedFile file = openRegularFile(path);
    if (file.status != ReadStatus::Ok || file.info.st_size <= 0 ||
        static_cast<std::uint64_t>(file.info.st_size) > kLargestReadFile)
      return;
    const auto size = static_cast<std::size_t>(file.info.st_size);
    void* at = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file.fd.get(), 0);
    if (at == MAP_FAILED) return;
    bytes_ = std::string_view(static_cast<const char*>(at), size);
  }
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile() {
    if (!bytes_.empty()) ::munmap(const_cast<char*>(bytes_.data()), bytes_.size());
  }
  bool mapped() const { return !bytes_.empty(); }
  std::string_view bytes() const { return bytes_; }

 private:
  std::string_view bytes_;
};

MeshWireResult readOff(const std::string& path, const LoadProgress& progress) {
  const FileContent content = readWholeFile(path);
  if (!content.ok()) {
    MeshWireResult r;
    r.status = MeshReadResult::Status::Unreadable;
    r.detail = content.reason();
    return r;
  }
  return readOffWireframe(content.bytes, progress);
}

}  // namespace

MeshWireResult readMeshWireframe(const std::string& path, const LoadProgress& progress) {
  if (hasExtension(path, "off")) return readOff(path, progress);
  if (hasExtension(path, "stl") && isBinaryStlFile(path)) {
    const MappedFile file(path);
    if (file.mapped()) {
      if (std::optional<MeshWireResult> binary = readBinaryStlWireframe(file.bytes(), progress))
        return std::move(*binary);
    }
  }
  if (hasExtension(path, "obj")) {
    const MappedFile file(path);
    if (file.mapped()) {
      if (std::optional<MeshWireResult> own = readObjWireframe(file.bytes(), progress))
        return std::move(*own);
    }
  }
  MeshWireResult result;
  Assimp::Importer importer;
  auto* bridge = new ProgressBridge(progress);
  importer.SetProgressHandler(bridge);  // the importer owns both
  importer.SetIOHandler(new SafeIOSystem);
  // No triangulation: a file's quads and polygons keep their own sides. No
  // validation either: it refuses a whole file for one odd face (a face of
  // two corners is an edge to us), and the scene is read with every index
  // checked anyway.
  const aiScene* scene = importer.ReadFile(path, 0);
  if (bridge->cancelled()) {
    result.status = MeshReadResult::Status::Cancelled;
  } else if (scene == nullptr) {
    result.status = MeshReadResult::Status::Unreadable;
    result.detail = importer.GetErrorString();
  } else {
    result.wire = wireframeOfScene(*scene);
    result.leftOut.badIndexFaces = result.wire.badIndexFaces;
    if (hasExtension(path, "ply")) {
      const PlyHeader header = plyHeaderOf(path);
      std::size_t delivered = 0;
      for (unsigned int m = 0; m < scene->mNumMeshes; ++m) {
        if (scene->mMeshes != nullptr && scene->mMeshes[m] != nullptr)
          delivered += scene->mMeshes[m]->mNumFaces;
      }
      result.leftOut.triangleStrips = header.strips;
      if (!header.strips && delivered < header.faces) {
        result.leftOut.droppedFaces = header.faces - delivered;
        result.leftOut.headerFaces = header.faces;
      }
    }
  }
  return result;
}

MeshReadResult readMeshFile(const std::string& path, TObjectDataList& list, const LoadProgress& progress) {
  MeshReadResult result;
  MeshWireResult read = readMeshWireframe(path, progress);
  result.status = read.status;
  result.detail = std::move(read.detail);
  result.leftOut = read.leftOut;
  if (result.status != MeshReadResult::Status::Ok) return result;
  if (progress && !progress(kLibraryShare + (1 - kLibraryShare) / 2)) {
    result.status = MeshReadResult::Status::Cancelled;
    return result;
  }
  if (read.wire.edges.empty()) {
    result.status = MeshReadResult::Status::NothingToDraw;
    return result;
  }
  // Big meshes are looked at on the program's threads.
  result.fit =
      fitOf(read.wire, read.wire.vertices.size() >= (std::size_t{1} << 17) ? &ThreadPool::shared() : nullptr);
  result.edges = read.wire.edges.size();
  appendPolylines(read.wire, result.fit, list);
  result.faces = facesOf(read.wire, result.fit);
  return result;
}

}  // namespace kelmo
