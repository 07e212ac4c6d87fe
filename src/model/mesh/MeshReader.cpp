#include "model/mesh/MeshReader.h"

#include <assimp/scene.h>
#include <assimp/Importer.hpp>
#include <assimp/ProgressHandler.hpp>

#include "model/mesh/SceneWireframe.h"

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

}  // namespace

MeshWireResult readMeshWireframe(const std::string& path, const LoadProgress& progress) {
  MeshWireResult result;
  Assimp::Importer importer;
  auto* bridge = new ProgressBridge(progress);
  importer.SetProgressHandler(bridge);  // the importer owns it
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
  }
  return result;
}

MeshReadResult readMeshFile(const std::string& path, TObjectDataList& list, const LoadProgress& progress) {
  MeshReadResult result;
  MeshWireResult read = readMeshWireframe(path, progress);
  result.status = read.status;
  result.detail = std::move(read.detail);
  if (result.status != MeshReadResult::Status::Ok) return result;
  if (progress && !progress(kLibraryShare + (1 - kLibraryShare) / 2)) {
    result.status = MeshReadResult::Status::Cancelled;
    return result;
  }
  if (read.wire.edges.empty()) {
    result.status = MeshReadResult::Status::NothingToDraw;
    return result;
  }
  result.fit = fitOf(read.wire);
  result.edges = read.wire.edges.size();
  appendPolylines(read.wire, result.fit, list);
  result.faces = facesOf(read.wire, result.fit);
  return result;
}

}  // namespace kelmo
