#include "model/mesh/SceneWireframe.h"

#include <array>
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

void addMesh(const aiMesh& mesh, const Matrix& world, WireframeBuilder& builder) {
  if (mesh.mVertices == nullptr || mesh.mFaces == nullptr) return;
  // Welded on first use, so vertices no face names cost nothing.
  std::vector<std::uint32_t> welded(mesh.mNumVertices, WireframeBuilder::kNoVertex);
  std::vector<bool> placed(mesh.mNumVertices, false);
  auto vertexAt = [&](unsigned int i) {
    if (!placed[i]) {
      placed[i] = true;
      welded[i] = builder.vertex(place(world, mesh.mVertices[i]));
    }
    return welded[i];
  };
  for (unsigned int f = 0; f < mesh.mNumFaces; ++f) {
    const aiFace& face = mesh.mFaces[f];
    if (face.mIndices == nullptr || face.mNumIndices < 2) continue;  // a point, or nothing
    bool inRange = true;
    for (unsigned int k = 0; k < face.mNumIndices && inRange; ++k)
      inRange = face.mIndices[k] < mesh.mNumVertices;
    if (!inRange) continue;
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
}

}  // namespace

Vertex modelAxesOf(double x, double y, double z) { return {z, x, y}; }

Wireframe wireframeOfScene(const aiScene& scene) {
  WireframeBuilder builder;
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
        if (m < scene.mNumMeshes && scene.mMeshes[m] != nullptr) addMesh(*scene.mMeshes[m], world, builder);
      }
    }
    if (top.node->mChildren == nullptr) continue;
    for (unsigned int c = top.node->mNumChildren; c-- > 0;) {
      if (top.node->mChildren[c] != nullptr) stack.push_back({top.node->mChildren[c], world});
    }
  }
  return std::move(builder).finish();
}

}  // namespace kelmo
