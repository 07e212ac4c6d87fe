#pragma once
// The two heavy steps of building a mesh's wireframe, on flat arrays and
// spread over a pool's threads: joining vertices at one position, and
// sorting packed keys with their repeats removed. A big mesh brings millions
// of vertex copies (an STL file repeats every corner for each triangle), so
// both work by passes over arrays rather than by a node-based hash table or
// comparison sort.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "core/ModelPoint.h"
#include "model/mesh/Wireframe.h"

namespace kelmo {

class ThreadPool;

// An array a pass fills whole right after it is made: made without setting
// its memory to zero first, so the threads that fill it also take its page
// faults (hundreds of megabytes for a big mesh).
template <class T>
using FilledArray = std::vector<T, UnsetPointAllocator<T>>;

// Joins positions that are equal (bit for bit; -0 and +0 must already be
// one): positions keeps the first of each, in the order they appear, and the
// result gives every position it was handed its index among those. So a run
// of distinct positions at the front keeps its places. pool may be null
// (everything on the calling thread). At most 2^32 - 1 positions.
std::vector<std::uint32_t> weldPositions(std::vector<Vertex>& positions, ThreadPool* pool);

// Positions read as floats (a binary STL's corners), joined in one pass of a
// table all the pool's threads fill at once: no copies moved into buckets.
// ids gives each position its index among vertices, the distinct ones in the
// order they first appear (-0 and +0 are one), or WireframeBuilder::kNoVertex
// for a position with a coordinate that is not finite, as the builder does.
// Fewer than 2^30 positions.
using FloatVertex = std::array<float, 3>;
struct FloatWeld {
  std::vector<Vertex> vertices;
  FilledArray<std::uint32_t> ids;
};
FloatWeld weldFloatPositions(std::span<const FloatVertex> positions, ThreadPool* pool);

// A triangle with its least corner first and the winding kept (a cyclic
// turn of its corners), and the other way round.
Triangle leastCornerFirst(const Triangle& t);
inline bool windsAgainstAscending(const Triangle& t) { return t[1] > t[2]; }

// Triangles (each with its least corner first) sorted by their corners and
// each face kept once, whichever way it is wound: of copies wound both
// ways, the one whose corners ascend.
void sortUniqueFaces(std::vector<Triangle>& triangles);

// Sorts ascending and removes repeats.
void sortUniqueKeys(FilledArray<std::uint64_t>& keys, ThreadPool* pool);

// The same for keys whose bits from shift up (the group) are below groups
// and most groups small, as a mesh's edges and triangles are when grouped by
// their lowest vertex: counted into one range per group and each range
// sorted on its own, a few passes where the radix sort takes one per digit.
void sortUniqueGroupedKeys(FilledArray<std::uint64_t>& keys, std::size_t groups, int shift, ThreadPool* pool);

}  // namespace kelmo
