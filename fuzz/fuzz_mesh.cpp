// The scene-to-point-list conversion on scenes built from the input: any
// node tree, transforms and coordinates (NaN and infinity included), faces
// of any size with indices past the mesh's vertices, nodes naming missing
// meshes. The list must draw exactly the wireframe's edges, each once, with
// every point finite and inside the fit radius.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <assimp/scene.h>

#include "model/mesh/SceneWireframe.h"
#include "model/mesh/Wireframe.h"

namespace {

class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  float real() {
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits = bits << 8 | byte();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

aiMesh* meshFrom(Bytes& in) {
  auto* mesh = new aiMesh;
  mesh->mNumVertices = in.byte() % 16;
  if (mesh->mNumVertices > 0) {
    mesh->mVertices = new aiVector3D[mesh->mNumVertices];
    // Small integers weld often; raw bits reach NaN, infinity and extremes.
    const bool raw = in.byte() % 2 == 1;
    for (unsigned int i = 0; i < mesh->mNumVertices; ++i) {
      for (int c = 0; c < 3; ++c) mesh->mVertices[i][c] = raw ? in.real() : float(in.byte() % 4);
    }
  }
  mesh->mNumFaces = in.byte() % 16;
  if (mesh->mNumFaces > 0) {
    mesh->mFaces = new aiFace[mesh->mNumFaces];
    for (unsigned int f = 0; f < mesh->mNumFaces; ++f) {
      aiFace& face = mesh->mFaces[f];
      face.mNumIndices = in.byte() % 7;
      if (face.mNumIndices == 0) continue;
      face.mIndices = new unsigned int[face.mNumIndices];
      for (unsigned int k = 0; k < face.mNumIndices; ++k) face.mIndices[k] = in.byte() % 20;
    }
  }
  return mesh;
}

void transformFrom(Bytes& in, aiMatrix4x4& m) {
  switch (in.byte() % 4) {
    case 0:
      break;  // identity
    case 1:
      m.a4 = float(in.byte()) - 128;
      m.b4 = float(in.byte()) - 128;
      m.c4 = float(in.byte()) - 128;
      break;
    case 2:
      m.a1 = m.b2 = m.c3 = float(in.byte() % 8) / 2;
      break;
    default:
      for (unsigned int r = 0; r < 4; ++r)
        for (unsigned int c = 0; c < 4; ++c) m[r][c] = in.real();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes in(data, size);
  aiScene scene;
  scene.mNumMeshes = in.byte() % 4;
  if (scene.mNumMeshes > 0) {
    scene.mMeshes = new aiMesh*[scene.mNumMeshes];
    for (unsigned int i = 0; i < scene.mNumMeshes; ++i) scene.mMeshes[i] = meshFrom(in);
  }
  // A tree: each node after the first hangs under an earlier one.
  const unsigned int nodeCount = 1 + in.byte() % 12;
  std::vector<aiNode*> nodes;
  std::vector<std::vector<aiNode*>> children(nodeCount);
  for (unsigned int i = 0; i < nodeCount; ++i) {
    auto* node = new aiNode;
    transformFrom(in, node->mTransformation);
    node->mNumMeshes = in.byte() % 3;
    if (node->mNumMeshes > 0) {
      node->mMeshes = new unsigned int[node->mNumMeshes];
      for (unsigned int k = 0; k < node->mNumMeshes; ++k) node->mMeshes[k] = in.byte() % 6;
    }
    if (i > 0) children[in.byte() % i].push_back(node);
    nodes.push_back(node);
  }
  for (unsigned int i = 0; i < nodeCount; ++i) {
    if (children[i].empty()) continue;
    nodes[i]->mNumChildren = static_cast<unsigned int>(children[i].size());
    nodes[i]->mChildren = new aiNode*[children[i].size()];
    for (std::size_t c = 0; c < children[i].size(); ++c) {
      nodes[i]->mChildren[c] = children[i][c];
      children[i][c]->mParent = nodes[i];
    }
  }
  scene.mRootNode = nodes[0];

  const kelmo::Wireframe wire = kelmo::wireframeOfScene(scene);
  for (const kelmo::Vertex& v : wire.vertices)
    if (!std::isfinite(v[0]) || !std::isfinite(v[1]) || !std::isfinite(v[2])) std::abort();
  for (std::size_t e = 0; e < wire.edges.size(); ++e) {
    const kelmo::Edge& edge = wire.edges[e];
    if (edge.first >= edge.second || edge.second >= wire.vertices.size()) std::abort();
    if (e > 0 && !(wire.edges[e - 1] < edge)) std::abort();
  }

  const kelmo::MeshFit fit = kelmo::fitOf(wire);
  kelmo::TObjectDataList list;
  kelmo::appendPolylines(wire, fit, list);
  if (wire.edges.empty()) {
    if (list.Count() != 0) std::abort();
    return 0;
  }
  if (!list[0].isPenUp() || !list[list.Count() - 1].isPenUp()) std::abort();
  // The renderer's walk: lines drawn must be the edges, one each.
  std::size_t lines = 0;
  std::size_t k = 0;
  const std::size_t count = list.Count();
  for (;;) {
    std::size_t entry = k++;
    const bool move = list[entry].isPenUp();
    if (move) entry = k++;
    const kelmo::TModelPoint& p = list[entry];
    if (p.isPenUp()) std::abort();  // two markers in a row would draw a stray point
    if (!std::isfinite(p.X) || !std::isfinite(p.Y) || !std::isfinite(p.Z)) std::abort();
    if (std::hypot(p.X, p.Y, p.Z) > kelmo::kMeshFitRadius * (1 + 1e-9)) std::abort();
    if (!move) ++lines;
    if (k >= count - 1) break;
  }
  if (lines != wire.edges.size()) std::abort();
  return 0;
}
