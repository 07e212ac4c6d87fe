#include "model/mesh/SceneWireframe.h"

#include <array>
#include <bit>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include <assimp/scene.h>

namespace kelmo {

namespace {

// A node transform in double precision, rows of [rotation | translation].
using Matrix = std::array<std::array<double, 4>, 4>;

constexpr Matrix kIdentity = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

Matrix matrixOf(const aiMatrix4x4& m) {
  return {{{m.a1, m.a2, m.a3, m.a4},
           {m.b1, m.b2, m.b3, m.b4},
           {m.c1, m.c2, m.c3, m.c4},
           {m.d1, m.d2, m.d3, m.d4}}};
}

Matrix operator*(const Matrix& a, const Matrix& b) {
  Matrix r{};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += a[i][k] * b[k][j];
      r[i][j] = sum;
    }
  }
  return r;
}

Vertex place(const Matrix& m, const aiVector3D& v) {
  std::array<double, 3> p{};
  for (int i = 0; i < 3; ++i) p[i] = m[i][0] * v.x + m[i][1] * v.y + m[i][2] * v.z + m[i][3];
  return modelAxesOf(p[0], p[1], p[2]);
}

// Returns the number of faces left out for an index past the vertices.
std::size_t addMesh(const aiMesh& mesh, const Matrix& world, WireframeBuilder& builder) {
  if (mesh.mVertices == nullptr || mesh.mFaces == nullptr) return 0;
  std::size_t badIndex = 0;
  std::size_t sides = 0, triangles = 0;
  for (unsigned int f = 0; f < mesh.mNumFaces; ++f) {
    const unsigned int n = mesh.mFaces[f].mNumIndices;
    sides += n;
    triangles += n > 2 ? n - 2 : 0;
  }
  builder.reserve(mesh.mNumVertices, sides, triangles);
  // Placed on first use, so vertices no face names cost nothing.
  constexpr std::uint32_t kUnplaced = WireframeBuilder::kNoVertex - 1;
  std::vector<std::uint32_t> handle(mesh.mNumVertices, kUnplaced);
  auto vertexAt = [&](unsigned int i) {
    if (handle[i] == kUnplaced) handle[i] = builder.vertex(place(world, mesh.mVertices[i]));
    return handle[i];
  };
  for (unsigned int f = 0; f < mesh.mNumFaces; ++f) {
    const aiFace& face = mesh.mFaces[f];
    if (face.mIndices == nullptr || face.mNumIndices < 2) continue;  // a point, or nothing
    bool inRange = true;
    for (unsigned int k = 0; k < face.mNumIndices && inRange; ++k)
      inRange = face.mIndices[k] < mesh.mNumVertices;
    if (!inRange) {
      ++badIndex;
      continue;
    }
    if (face.mNumIndices == 2) {
      builder.edge(vertexAt(face.mIndices[0]), vertexAt(face.mIndices[1]));
      continue;
    }
    for (unsigned int k = 0; k < face.mNumIndices; ++k) {
      const unsigned int next = k + 1 == face.mNumIndices ? 0 : k + 1;
      builder.edge(vertexAt(face.mIndices[k]), vertexAt(face.mIndices[next]));
    }
    // A fan from the first corner: exact for the convex polygons files hold.
    const std::uint32_t first = vertexAt(face.mIndices[0]);
    for (unsigned int k = 1; k + 1 < face.mNumIndices; ++k)
      builder.triangle(first, vertexAt(face.mIndices[k]), vertexAt(face.mIndices[k + 1]));
  }
  return badIndex;
}

// A mesh and the transform that places it, by the transform's bits, so the
// same placement twice is one key (and a NaN compares like any number).
using Placement = std::pair<unsigned int, std::array<std::uint64_t, 16>>;

Placement placementOf(unsigned int mesh, const Matrix& world) {
  Placement p{mesh, {}};
  for (int i = 0; i < 16; ++i)
    p.second[static_cast<std::size_t>(i)] = std::bit_cast<std::uint64_t>(world[i / 4][i % 4] + 0.0);
  return p;
}

}  // namespace

Vertex modelAxesOf(double x, double y, double z) { return {z, x, y}; }

Wireframe wireframeOfScene(const aiScene& scene, std::size_t batch, std::size_t* peakHeld) {
  WireframeBuilder builder(batch);
  // A mesh placed again where it already is adds nothing to the drawing.
  std::set<Placement> placed;
  std::size_t badIndex = 0;
  if (scene.mRootNode == nullptr) return std::move(builder).finish();
  // A stack instead of recursion: a file may nest nodes very deeply.
  struct Pending {
    const aiNode* node;
    Matrix parent;
  };
  std::vector<Pending> stack{{scene.mRootNode, kIdentity}};
  while (!stack.empty()) {
    const Pending top = stack.back();
    stack.pop_back();
    const Matrix world = top.parent * matrixOf(top.node->mTransformation);
    if (top.node->mMeshes != nullptr && scene.mMeshes != nullptr) {
      for (unsigned int i = 0; i < top.node->mNumMeshes; ++i) {
        const unsigned int m = top.node->mMeshes[i];
        if (m >= scene.mNumMeshes || scene.mMeshes[m] == nullptr) continue;
        if (!placed.insert(placementOf(m, world)).second) continue;
        badIndex += addMesh(*scene.mMeshes[m], world, builder);
        builder.batchDone();
      }
    }
    if (top.node->mChildren == nullptr) continue;
    for (unsigned int c = top.node->mNumChildren; c-- > 0;) {
      if (top.node->mChildren[c] != nullptr) stack.push_back({top.node->mChildren[c], world});
    }
  }
  if (peakHeld != nullptr) *peakHeld = builder.peakHeld();
  Wireframe wire = std::move(builder).finish();
  wire.badIndexFaces = badIndex;
  return wire;
}

}  // namespace kelmo
