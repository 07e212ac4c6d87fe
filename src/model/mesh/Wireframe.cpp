#include "model/mesh/Wireframe.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>

#include "model/mesh/WireframeWeld.h"
#include "parallel/ThreadPool.h"

namespace kelmo {

WireframeBuilder::WireframeBuilder(std::size_t batch) : batch_(std::max<std::size_t>(batch, 1)) {}

WireframeBuilder::~WireframeBuilder() = default;

std::uint32_t WireframeBuilder::vertex(const Vertex& position) {
  if (!std::isfinite(position[0]) || !std::isfinite(position[1]) || !std::isfinite(position[2])) {
    return kNoVertex;
  }
  if (positions_.size() >= kNoVertex - 1) return kNoVertex;
  // -0 and +0 are one position.
  positions_.push_back({position[0] + 0.0, position[1] + 0.0, position[2] + 0.0});
  return static_cast<std::uint32_t>(positions_.size() - 1);
}

void WireframeBuilder::reserve(std::size_t vertices, std::size_t edges, std::size_t triangles) {
  // Only ever growing by at least half, so many small meshes do not copy
  // the arrays once each.
  const auto grow = [](auto& items, std::size_t more) {
    const std::size_t want = items.size() + more;
    if (want > items.capacity()) items.reserve(std::max(want, items.capacity() + items.capacity() / 2));
  };
  grow(positions_, vertices);
  grow(edges_, edges);
  grow(triangles_, triangles);
}

void WireframeBuilder::edge(std::uint32_t a, std::uint32_t b) {
  if (a == kNoVertex || b == kNoVertex || a == b) return;
  edges_.emplace_back(a, b);
}

void WireframeBuilder::triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  if (a == kNoVertex || b == kNoVertex || c == kNoVertex || a == b || b == c || a == c) return;
  triangles_.push_back({a, b, c});
}

ThreadPool* WireframeBuilder::poolFor(std::size_t items) {
  // Threads pay off only for big meshes; small files start none.
  if (items < (std::size_t{1} << 17)) return nullptr;
  if (!pool_) pool_ = std::make_unique<ThreadPool>(ThreadPool::machineThreads());
  return pool_.get();
}

std::size_t WireframeBuilder::peakHeld() const {
  return std::max(peak_, positions_.size() + edges_.size() + triangles_.size());
}

void WireframeBuilder::batchDone() {
  const std::size_t held = positions_.size() + edges_.size() + triangles_.size();
  peak_ = std::max(peak_, held);
  const std::size_t settled = welded_ + settledEdges_ + settledTriangles_;
  // Welding again costs as much as what is welded already, so it waits until
  // the new items are at least as many.
  if (held - settled < std::max(batch_, settled)) return;
  settle();
  if (edges_.size() + triangles_.size() >= 2 * (edgesAfterRepeats_ + trianglesAfterRepeats_) + batch_) {
    removeRepeats();
  }
}

void WireframeBuilder::settle() {
  if (positions_.size() == welded_ && settledEdges_ == edges_.size() &&
      settledTriangles_ == triangles_.size()) {
    return;
  }
  const std::vector<std::uint32_t> index = weldPositions(positions_, poolFor(positions_.size()));
  welded_ = positions_.size();
  std::size_t kept = settledEdges_;
  for (std::size_t i = settledEdges_; i < edges_.size(); ++i) {
    const std::uint32_t a = index[edges_[i].first], b = index[edges_[i].second];
    if (a != b) edges_[kept++] = {std::min(a, b), std::max(a, b)};
  }
  edges_.resize(kept);
  settledEdges_ = kept;
  kept = settledTriangles_;
  for (std::size_t i = settledTriangles_; i < triangles_.size(); ++i) {
    Triangle t{index[triangles_[i][0]], index[triangles_[i][1]], index[triangles_[i][2]]};
    t = leastCornerFirst(t);
    if (t[0] != t[1] && t[1] != t[2] && t[0] != t[2]) triangles_[kept++] = t;
  }
  triangles_.resize(kept);
  settledTriangles_ = kept;
  repeatsRemoved_ = false;
}

void WireframeBuilder::removeRepeats() {
  if (repeatsRemoved_) return;
  repeatsRemoved_ = true;
  // Packed as numbers in base (vertex count), so sorting the numbers sorts
  // the index pairs and triples.
  const std::uint64_t n = std::max<std::size_t>(welded_, 1);
  ThreadPool* pool = poolFor(edges_.size() + triangles_.size());
  {
    FilledArray<std::uint64_t> keys(edges_.size());
    for (std::size_t i = 0; i < edges_.size(); ++i) keys[i] = edges_[i].first * n + edges_[i].second;
    edges_ = {};
    sortUniqueKeys(keys, pool);
    edges_.resize(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
      edges_[i] = {static_cast<std::uint32_t>(keys[i] / n), static_cast<std::uint32_t>(keys[i] % n)};
    }
  }
  // A face is the same face whichever way it is wound: of copies wound
  // both ways, the one whose corners ascend is kept.
  if (n <= (std::uint64_t{1} << 21)) {
    // The ascending triple, and a last bit for the other winding.
    FilledArray<std::uint64_t> keys(triangles_.size());
    for (std::size_t i = 0; i < triangles_.size(); ++i) {
      const Triangle& t = triangles_[i];
      const bool turned = windsAgainstAscending(t);
      keys[i] = ((t[0] * n + (turned ? t[2] : t[1])) * n + (turned ? t[1] : t[2])) * 2 + (turned ? 1 : 0);
    }
    triangles_ = {};
    sortUniqueKeys(keys, pool);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < keys.size(); ++i)
      if (kept == 0 || keys[kept - 1] >> 1 != keys[i] >> 1) keys[kept++] = keys[i];
    triangles_.resize(kept);
    for (std::size_t i = 0; i < kept; ++i) {
      const std::uint64_t k = keys[i] >> 1;
      const auto second = static_cast<std::uint32_t>(k / n % n), third = static_cast<std::uint32_t>(k % n);
      const bool turned = (keys[i] & 1) != 0;
      triangles_[i] = {static_cast<std::uint32_t>(k / n / n), turned ? third : second,
                       turned ? second : third};
    }
  } else {
    // Too many vertices for a triple in 64 bits: rare, and sorted as triples.
    sortUniqueFaces(triangles_);
  }
  settledEdges_ = edgesAfterRepeats_ = edges_.size();
  settledTriangles_ = trianglesAfterRepeats_ = triangles_.size();
}

Wireframe WireframeBuilder::finish() && {
  settle();
  removeRepeats();
  Wireframe wire;
  wire.vertices = std::move(positions_);
  wire.edges = std::move(edges_);
  wire.triangles = std::move(triangles_);
  return wire;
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

MeshFit fitOf(const Wireframe& wire, ThreadPool* pool) {
  MeshFit fit;
  if (wire.edges.empty()) return fit;
  // Only vertices on an edge are drawn, so only they count.
  std::vector<std::uint8_t> used(wire.vertices.size(), 0);
  for (const Edge& e : wire.edges) used[e.first] = used[e.second] = 1;
  // Least, greatest and farthest are the same whatever parts they are
  // found in, so the fit does not depend on the threads.
  const std::size_t n = wire.vertices.size();
  const std::size_t parts = pool != nullptr ? static_cast<std::size_t>(pool->threads()) * 2 : 1;
  const auto forParts = [&](const std::function<void(std::size_t, std::size_t, std::size_t)>& range) {
    const auto part = [&](std::size_t p) { range(p, n * p / parts, n * (p + 1) / parts); };
    if (pool != nullptr) {
      pool->run(parts, part);
    } else {
      part(0);
    }
  };
  std::vector<Vertex> los(parts, Vertex{INFINITY, INFINITY, INFINITY});
  std::vector<Vertex> his(parts, Vertex{-INFINITY, -INFINITY, -INFINITY});
  forParts([&](std::size_t p, std::size_t begin, std::size_t end) {
    Vertex& lo = los[p];
    Vertex& hi = his[p];
    for (std::size_t i = begin; i < end; ++i) {
      if (used[i] == 0) continue;
      for (std::size_t c = 0; c < 3; ++c) {
        lo[c] = std::min(lo[c], wire.vertices[i][c]);
        hi[c] = std::max(hi[c], wire.vertices[i][c]);
      }
    }
  });
  Vertex lo = los[0], hi = his[0];
  for (std::size_t p = 1; p < parts; ++p) {
    for (std::size_t c = 0; c < 3; ++c) {
      lo[c] = std::min(lo[c], los[p][c]);
      hi[c] = std::max(hi[c], his[p][c]);
    }
  }
  // Halves first, so extents near the largest double do not overflow.
  for (int c = 0; c < 3; ++c) fit.centre[c] = lo[c] / 2 + hi[c] / 2;
  // Half distances stay finite for any finite coordinates.
  std::vector<double> farthest(parts, 0);
  forParts([&](std::size_t p, std::size_t begin, std::size_t end) {
    double far = 0;
    for (std::size_t i = begin; i < end; ++i) {
      if (used[i] == 0) continue;
      const Vertex& v = wire.vertices[i];
      far = std::max(far, std::hypot(v[0] / 2 - fit.centre[0] / 2, v[1] / 2 - fit.centre[1] / 2,
                                     v[2] / 2 - fit.centre[2] / 2));
    }
    farthest[p] = far;
  });
  const double halfRadius = *std::max_element(farthest.begin(), farthest.end());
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

// The walk fills the list on one thread; for a big mesh it took a page
// fault every 170 points of fresh memory. The reserved room's pages are
// touched on the program's threads first (as unset points, dropped again:
// the room stays reserved).
void faultInOnThreads(TObjectDataList& list, std::size_t room) {
  constexpr std::size_t kPage = 4096, kPiece = std::size_t{4} << 20;
  const std::size_t size = room * sizeof(TModelPoint);
  if (size < 2 * kPiece) return;
  const std::size_t before = list.Count();
  char* bytes = reinterpret_cast<char*>(list.appendUnset(room));
  ThreadPool::shared().run((size + kPiece - 1) / kPiece, [&](std::size_t p) {
    for (std::size_t at = p * kPiece; at < std::min(size, (p + 1) * kPiece); at += kPage) bytes[at] = 0;
  });
  list.truncate(before);
}

}  // namespace

void appendPolylines(const Wireframe& wire, const MeshFit& fit, TObjectDataList& list) {
  if (wire.edges.empty()) return;
  constexpr std::uint32_t kNone = WireframeBuilder::kNoVertex;
  const Adjacency adj = adjacencyOf(wire);
  std::vector<std::uint8_t> drawn(wire.edges.size(), 0);  // bytes: no bit masking in the walk
  // One point per edge and a marker and a start per polyline; chains are
  // mostly long, so a half more is room enough to grow rarely.
  const std::size_t room = wire.edges.size() + wire.edges.size() / 2 + 2;
  list.reserve(list.Count() + room);
  faultInOnThreads(list, room);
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
    return kNone;
  };
  auto otherEnd = [&](std::uint32_t e, std::uint32_t v) {
    return wire.edges[e].first == v ? wire.edges[e].second : wire.edges[e].first;
  };
  // A plain walk from a vertex ends where it gets stuck and leaves closed
  // loops behind, each a polyline of its own (a triangulated grid became
  // about one polyline per two edges). So a walk is a stack of vertices with
  // the edge that reached each: a vertex is taken off only when all its edges
  // are drawn, which splices the loops met on the way into one chain. Edges
  // come out as the stack unwinds, so a side walk that got stuck elsewhere
  // than where it began would start a new polyline; where the polyline drawn
  // so far ends at that beginning, the side walk is drawn on from it instead.
  struct Step {
    std::uint32_t vertex;
    std::uint32_t edge;  // the edge that reached it; kNone for the start
  };
  std::vector<Step> stack;
  auto walkFrom = [&](std::uint32_t start) {
    if (undrawnEdgeAt(start) == kNone) return;
    std::uint32_t end = kNone;  // the last point of the polyline being drawn
    std::size_t sideStart = 0;  // where the side walk now pushing began
    bool pushing = false;
    stack.push_back({start, kNone});
    while (!stack.empty()) {
      const Step top = stack.back();
      const std::uint32_t e = undrawnEdgeAt(top.vertex);
      if (e != kNone) {
        if (!pushing) sideStart = stack.size() - 1;
        pushing = true;
        drawn[e] = 1;
        stack.push_back({otherEnd(e, top.vertex), e});
        continue;
      }
      if (pushing) {
        pushing = false;
        if (end == stack[sideStart].vertex && end != top.vertex) {
          for (std::size_t k = sideStart + 1; k < stack.size(); ++k) add(stack[k].vertex);
          end = top.vertex;
          stack.resize(sideStart + 1);
          continue;
        }
      }
      stack.pop_back();
      if (top.edge == kNone) continue;
      if (end != top.vertex) {
        AddModelPoint(list, kPenUp, kPenUp, kPenUp);
        add(top.vertex);
      }
      end = otherEnd(top.edge, top.vertex);
      add(end);
    }
  };
  // A polyline that starts at a vertex with an odd number of edges can end at
  // another one, so starting there first leaves fewer pieces.
  const auto vertexCount = static_cast<std::uint32_t>(wire.vertices.size());
  for (std::uint32_t v = 0; v < vertexCount; ++v) {
    if ((adj.start[v + 1] - adj.start[v]) % 2 == 1) walkFrom(v);
  }
  for (std::uint32_t v = 0; v < vertexCount; ++v) walkFrom(v);
  AddModelPoint(list, kPenUp, kPenUp, kPenUp);
}

}  // namespace kelmo
