#include "model/mesh/Wireframe.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace kelmo {

std::size_t WireframeBuilder::VertexHash::operator()(const Vertex& v) const noexcept {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (double c : v) {
    h ^= std::bit_cast<std::uint64_t>(c);
    h *= 0x100000001b3ull;
    h ^= h >> 29;
  }
  return static_cast<std::size_t>(h);
}

std::uint32_t WireframeBuilder::vertex(const Vertex& position) {
  if (!std::isfinite(position[0]) || !std::isfinite(position[1]) || !std::isfinite(position[2])) {
    return kNoVertex;
  }
  // -0 and +0 are one position.
  const Vertex key{position[0] + 0.0, position[1] + 0.0, position[2] + 0.0};
  if (wire_.vertices.size() >= kNoVertex && !index_.contains(key)) return kNoVertex;
  const auto [it, added] = index_.try_emplace(key, static_cast<std::uint32_t>(wire_.vertices.size()));
  if (added) wire_.vertices.push_back(key);
  return it->second;
}

void WireframeBuilder::edge(std::uint32_t a, std::uint32_t b) {
  if (a == kNoVertex || b == kNoVertex || a == b) return;
  wire_.edges.emplace_back(std::min(a, b), std::max(a, b));
}

void WireframeBuilder::triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  if (a == kNoVertex || b == kNoVertex || c == kNoVertex || a == b || b == c || a == c) return;
  Triangle t{a, b, c};
  std::sort(t.begin(), t.end());
  wire_.triangles.push_back(t);
}

namespace {

template <class T>
void sortUnique(std::vector<T>& items) {
  std::sort(items.begin(), items.end());
  items.erase(std::unique(items.begin(), items.end()), items.end());
}

}  // namespace

Wireframe WireframeBuilder::finish() && {
  sortUnique(wire_.edges);
  sortUnique(wire_.triangles);
  index_.clear();
  return std::move(wire_);
}

ModelFaces facesOf(const Wireframe& wire, const MeshFit& fit) {
  ModelFaces faces;
  if (wire.triangles.empty()) return faces;
  faces.vertices.reserve(wire.vertices.size());
  for (const Vertex& v : wire.vertices)
    faces.vertices.push_back({fit.place(v[0], 0), fit.place(v[1], 1), fit.place(v[2], 2)});
  faces.triangles = wire.triangles;
  return faces;
}

MeshFit fitOf(const Wireframe& wire) {
  MeshFit fit;
  if (wire.edges.empty()) return fit;
  // Only vertices on an edge are drawn, so only they count.
  std::vector<bool> used(wire.vertices.size(), false);
  for (const Edge& e : wire.edges) used[e.first] = used[e.second] = true;
  Vertex lo{INFINITY, INFINITY, INFINITY};
  Vertex hi{-INFINITY, -INFINITY, -INFINITY};
  for (std::size_t i = 0; i < wire.vertices.size(); ++i) {
    if (!used[i]) continue;
    for (int c = 0; c < 3; ++c) {
      lo[c] = std::min(lo[c], wire.vertices[i][c]);
      hi[c] = std::max(hi[c], wire.vertices[i][c]);
    }
  }
  // Halves first, so extents near the largest double do not overflow.
  for (int c = 0; c < 3; ++c) fit.centre[c] = lo[c] / 2 + hi[c] / 2;
  // Half distances stay finite for any finite coordinates.
  double halfRadius = 0;
  for (std::size_t i = 0; i < wire.vertices.size(); ++i) {
    if (!used[i]) continue;
    const Vertex& v = wire.vertices[i];
    halfRadius = std::max(halfRadius, std::hypot(v[0] / 2 - fit.centre[0] / 2, v[1] / 2 - fit.centre[1] / 2,
                                                 v[2] / 2 - fit.centre[2] / 2));
  }
  fit.radius = 2 * halfRadius;
  if (halfRadius > 0) fit.halfScale = kMeshFitRadius / halfRadius;
  return fit;
}

namespace {

// Edges around each vertex, as index ranges into one array.
struct Adjacency {
  std::vector<std::uint32_t> start;  // per vertex, plus one
  std::vector<std::uint32_t> edge;   // edge indices
};

Adjacency adjacencyOf(const Wireframe& wire) {
  Adjacency adj;
  adj.start.assign(wire.vertices.size() + 1, 0);
  for (const Edge& e : wire.edges) {
    ++adj.start[e.first + 1];
    ++adj.start[e.second + 1];
  }
  for (std::size_t i = 1; i < adj.start.size(); ++i) adj.start[i] += adj.start[i - 1];
  adj.edge.resize(wire.edges.size() * 2);
  std::vector<std::uint32_t> fill(adj.start.begin(), adj.start.end() - 1);
  for (std::uint32_t i = 0; i < wire.edges.size(); ++i) {
    adj.edge[fill[wire.edges[i].first]++] = i;
    adj.edge[fill[wire.edges[i].second]++] = i;
  }
  return adj;
}

}  // namespace

void appendPolylines(const Wireframe& wire, const MeshFit& fit, TObjectDataList& list) {
  if (wire.edges.empty()) return;
  const Adjacency adj = adjacencyOf(wire);
  std::vector<bool> drawn(wire.edges.size(), false);
  std::vector<std::uint32_t> next(adj.start.begin(), adj.start.end() - 1);  // first edge not yet looked at
  auto add = [&](std::uint32_t v) {
    const Vertex& p = wire.vertices[v];
    AddModelPoint(list, fit.place(p[0], 0), fit.place(p[1], 1), fit.place(p[2], 2));
  };
  auto undrawnEdgeAt = [&](std::uint32_t v) -> std::uint32_t {
    while (next[v] < adj.start[v + 1]) {
      const std::uint32_t e = adj.edge[next[v]];
      if (!drawn[e]) return e;
      ++next[v];
    }
    return WireframeBuilder::kNoVertex;
  };
  auto walkFrom = [&](std::uint32_t v) {
    std::uint32_t e = undrawnEdgeAt(v);
    if (e == WireframeBuilder::kNoVertex) return;
    AddModelPoint(list, kPenUp, kPenUp, kPenUp);
    add(v);
    while (e != WireframeBuilder::kNoVertex) {
      drawn[e] = true;
      v = wire.edges[e].first == v ? wire.edges[e].second : wire.edges[e].first;
      add(v);
      e = undrawnEdgeAt(v);
    }
  };
  // A polyline that starts at a vertex with an odd number of edges can end at
  // another one, so starting there first leaves fewer pieces.
  const auto vertexCount = static_cast<std::uint32_t>(wire.vertices.size());
  for (std::uint32_t v = 0; v < vertexCount; ++v) {
    if ((adj.start[v + 1] - adj.start[v]) % 2 == 1) walkFrom(v);
  }
  for (std::uint32_t v = 0; v < vertexCount; ++v) {
    while (undrawnEdgeAt(v) != WireframeBuilder::kNoVertex) walkFrom(v);
  }
  AddModelPoint(list, kPenUp, kPenUp, kPenUp);
}

}  // namespace kelmo
