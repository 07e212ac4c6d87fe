#pragma once
// What every wireframe our own mesh readers return must be, checked by the
// fuzz targets: edges and triangles name only vertices it has, edges sorted
// without repeats, each triangle with its least corner first (the other two
// in the file's winding), triangles sorted by their corners, no face twice.
#include <algorithm>
#include <cstddef>
#include <utility>

#include "model/mesh/Wireframe.h"

inline bool WireframeWellFormed(const kelmo::Wireframe& wire) {
  const std::size_t n = wire.vertices.size();
  for (std::size_t e = 0; e < wire.edges.size(); ++e) {
    const kelmo::Edge& edge = wire.edges[e];
    if (edge.first >= edge.second || edge.second >= n) return false;
    if (e > 0 && !(wire.edges[e - 1] < edge)) return false;
  }
  kelmo::Triangle before{};
  for (std::size_t t = 0; t < wire.triangles.size(); ++t) {
    kelmo::Triangle corners = wire.triangles[t];
    if (!(corners[0] < corners[1] && corners[0] < corners[2] && corners[1] != corners[2])) return false;
    if (corners[1] > corners[2]) std::swap(corners[1], corners[2]);
    if (corners[2] >= n || (t > 0 && !(before < corners))) return false;
    before = corners;
  }
  return true;
}
