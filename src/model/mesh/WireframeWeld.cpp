#include "model/mesh/WireframeWeld.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstring>
#include <functional>
#include <memory>

#include "parallel/ThreadPool.h"

namespace kelmo {

namespace {

// Below this many items the passes cost more than they save.
constexpr std::size_t kSmall = 1u << 15;

std::uint64_t hashOf(const Vertex& v) {
  std::uint64_t h = 0x9e3779b97f4a7c15ull;
  for (double c : v) {
    h = (h ^ std::bit_cast<std::uint64_t>(c)) * 0xbf58476d1ce4e5b9ull;
    h ^= h >> 31;
  }
  h *= 0x94d049bb133111ebull;
  return h ^ (h >> 29);
}

// Splits [0, n) into parts and runs them on the pool (or here).
void forParts(ThreadPool* pool, std::size_t parts, const std::function<void(std::size_t)>& part) {
  if (pool == nullptr || parts <= 1) {
    for (std::size_t p = 0; p < parts; ++p) part(p);
  } else {
    pool->run(parts, part);
  }
}

std::size_t partsFor(ThreadPool* pool, std::size_t n) {
  if (pool == nullptr || n < kSmall) return 1;
  return static_cast<std::size_t>(pool->threads()) * 2;
}

// A position with its hash and number, moved into its bucket whole, so a
// bucket's pass reads only its own entries and never jumps around the
// positions to confirm a match.
struct Entry {
  std::uint64_t hash;
  Vertex position;
  std::uint32_t index;
};

struct Range {
  std::size_t begin, end;
};
Range partOf(std::size_t n, std::size_t parts, std::size_t p) { return {n * p / parts, n * (p + 1) / parts}; }

}  // namespace

std::vector<std::uint32_t> weldPositions(std::vector<Vertex>& positions, ThreadPool* pool) {
  const std::size_t n = positions.size();
  std::vector<std::uint32_t> index(n);
  if (n == 0) return index;
  // Positions go to buckets by the top bits of their hash, each bucket small
  // enough that its own open-addressed table stays in the cache.
  int bits = 0;
  while (bits < 14 && (n >> bits) > 1024) ++bits;
  const std::size_t buckets = std::size_t{1} << bits;
  const std::size_t parts = partsFor(pool, n);
  std::vector<std::uint64_t> hash(n);
  std::vector<std::size_t> counts(parts * buckets, 0);  // part-major
  const auto bucketOf = [bits](std::uint64_t h) {
    return bits == 0 ? 0 : static_cast<std::size_t>(h >> (64 - bits));
  };
  forParts(pool, parts, [&](std::size_t p) {
    const Range r = partOf(n, parts, p);
    std::size_t* count = counts.data() + p * buckets;
    for (std::size_t i = r.begin; i < r.end; ++i) {
      hash[i] = hashOf(positions[i]);
      ++count[bucketOf(hash[i])];
    }
  });
  // Offsets bucket-major, part-minor: a bucket holds its positions in
  // ascending order, so the first of equal ones is met first.
  std::vector<std::size_t> bucketStart(buckets + 1, 0);
  {
    std::size_t at = 0;
    for (std::size_t b = 0; b < buckets; ++b) {
      bucketStart[b] = at;
      for (std::size_t p = 0; p < parts; ++p) {
        const std::size_t c = counts[p * buckets + b];
        counts[p * buckets + b] = at;
        at += c;
      }
    }
    bucketStart[buckets] = at;
  }
  std::vector<Entry> order(n);
  forParts(pool, parts, [&](std::size_t p) {
    const Range r = partOf(n, parts, p);
    std::size_t* next = counts.data() + p * buckets;
    for (std::size_t i = r.begin; i < r.end; ++i) {
      order[next[bucketOf(hash[i])]++] = {hash[i], positions[i], static_cast<std::uint32_t>(i)};
    }
  });
  hash = {};
  // Per bucket: index[i] becomes the first position equal to position i.
  const std::size_t bucketParts = std::min(buckets, parts * 8);
  forParts(pool, bucketParts, [&](std::size_t p) {
    const Range r = partOf(buckets, bucketParts, p);
    std::vector<std::uint32_t> table;  // offsets into the bucket's entries
    for (std::size_t b = r.begin; b < r.end; ++b) {
      const std::size_t size = bucketStart[b + 1] - bucketStart[b];
      if (size == 0) continue;
      const Entry* entries = order.data() + bucketStart[b];
      const std::size_t slots = std::bit_ceil(2 * size);
      const std::size_t mask = slots - 1;
      table.assign(slots, 0xffffffffu);
      for (std::size_t k = 0; k < size; ++k) {
        const Entry& e = entries[k];
        std::size_t s = static_cast<std::size_t>(e.hash) & mask;
        for (;;) {
          const std::uint32_t there = table[s];
          if (there == 0xffffffffu) {
            table[s] = static_cast<std::uint32_t>(k);
            index[e.index] = e.index;
            break;
          }
          if (entries[there].hash == e.hash && entries[there].position == e.position) {
            index[e.index] = entries[there].index;
            break;
          }
          s = (s + 1) & mask;
        }
      }
    }
  });
  order = {};
  // The first of each position numbered in order; the rest take its number.
  std::vector<std::uint8_t> first(n);
  std::vector<std::size_t> firstsBefore(parts + 1, 0);
  forParts(pool, parts, [&](std::size_t p) {
    const Range r = partOf(n, parts, p);
    std::size_t c = 0;
    for (std::size_t i = r.begin; i < r.end; ++i) {
      first[i] = index[i] == i ? 1 : 0;
      c += first[i];
    }
    firstsBefore[p + 1] = c;
  });
  for (std::size_t p = 0; p < parts; ++p) firstsBefore[p + 1] += firstsBefore[p];
  std::vector<Vertex> kept(firstsBefore[parts]);
  forParts(pool, parts, [&](std::size_t p) {
    const Range r = partOf(n, parts, p);
    auto at = static_cast<std::uint32_t>(firstsBefore[p]);
    for (std::size_t i = r.begin; i < r.end; ++i) {
      if (first[i] == 0) continue;
      kept[at] = positions[i];
      index[i] = at++;
    }
  });
  forParts(pool, parts, [&](std::size_t p) {
    const Range r = partOf(n, parts, p);
    for (std::size_t i = r.begin; i < r.end; ++i) {
      if (first[i] == 0) index[i] = index[index[i]];
    }
  });
  positions = std::move(kept);
  return index;
}

namespace {

struct FloatKey {
  std::array<std::uint32_t, 3> bits;
  bool operator==(const FloatKey&) const = default;
};

// A position's bits with -0 as +0; false for infinity and NaN.
bool keyOf(const FloatVertex& v, FloatKey& key) {
  for (std::size_t c = 0; c < 3; ++c) {
    std::uint32_t b = std::bit_cast<std::uint32_t>(v[c]);
    if ((b & 0x7f800000u) == 0x7f800000u) return false;
    if (b == 0x80000000u) b = 0;
    key.bits[c] = b;
  }
  return true;
}

std::uint64_t hashOf(const FloatKey& k) {
  std::uint64_t h = (std::uint64_t{k.bits[0]} << 32 | k.bits[1]) * 0x9e3779b97f4a7c15ull;
  h = (h ^ k.bits[2] ^ (h >> 32)) * 0xbf58476d1ce4e5b9ull;
  h ^= h >> 31;
  h *= 0x94d049bb133111ebull;
  return h ^ (h >> 29);
}

// What each position found, until it has its number: its slot in the
// shared table, or an earlier position of its own part with its key.
constexpr std::uint32_t kNotFinite = 0xffffffffu;
constexpr std::uint32_t kEarlier = 0x80000000u;
constexpr std::uint32_t kNew = 0x7fffffffu;  // not yet in the shared table

}  // namespace

FloatWeld weldFloatPositions(std::span<const FloatVertex> positions, ThreadPool* pool) {
  const std::size_t n = positions.size();
  FloatWeld weld;
  weld.ids.resize(n);
  if (n == 0) return weld;
  const std::size_t parts = partsFor(pool, n);
  FilledArray<std::uint32_t>& found = weld.ids;
  // Equal positions come close together in a file (a vertex's triangles are
  // neighbours), so each part first asks a small table of its own recent
  // positions, which stays in the cache; only positions new to it go on to
  // the shared table.
  std::vector<std::size_t> newInPart(parts, 0);
  forParts(pool, parts, [&](std::size_t p) {
    const Range r = partOf(n, parts, p);
    constexpr std::size_t kRecent = 16384;
    std::vector<std::uint32_t> recent(kRecent, kNotFinite);
    std::size_t fresh = 0;
    for (std::size_t i = r.begin; i < r.end; ++i) {
      FloatKey k, nearKey;
      if (!keyOf(positions[i], k)) {
        found[i] = kNotFinite;
        continue;
      }
      std::uint32_t& near = recent[static_cast<std::size_t>(hashOf(k) >> 50) & (kRecent - 1)];
      if (near != kNotFinite && keyOf(positions[near], nearKey) && nearKey == k) {
        found[i] = kEarlier | near;
        continue;
      }
      near = static_cast<std::uint32_t>(i);
      found[i] = kNew;
      ++fresh;
    }
    newInPart[p] = fresh;
  });
  std::size_t fresh = 0;
  for (const std::size_t f : newInPart) fresh += f;
  // An open-addressed table of at least two slots per new position, filled
  // by all threads at once: a slot holds its hash's top half and 1 + the
  // smallest position index with its key, or 0 while empty.
  const std::size_t slots = std::bit_ceil(std::max<std::size_t>(2 * fresh, 64));
  const std::size_t mask = slots - 1;
  const std::unique_ptr<std::uint64_t[]> table(new std::uint64_t[slots]);
  forParts(pool, parts, [&](std::size_t p) {
    const Range r = partOf(slots, parts, p);
    std::fill(table.get() + r.begin, table.get() + r.end, 0);
  });
  // Whether a position put its own index in its slot (it may be the first).
  std::vector<std::uint8_t> wrote(n, 0);
  forParts(pool, parts, [&](std::size_t p) {
    const Range r = partOf(n, parts, p);
    for (std::size_t i = r.begin; i < r.end; ++i) {
      if (found[i] != kNew) continue;
      FloatKey k{}, thereKey{};
      keyOf(positions[i], k);
      const std::uint64_t h = hashOf(k);
      const std::uint64_t mine = (h & 0xffffffff00000000ull) | (i + 1);
      std::size_t s = static_cast<std::size_t>(h) & mask;
      for (;;) {
        std::atomic_ref<std::uint64_t> slot(table[s]);
        std::uint64_t there = slot.load(std::memory_order_relaxed);
        if (there == 0 && slot.compare_exchange_strong(there, mine, std::memory_order_relaxed)) {
          wrote[i] = 1;
          break;
        }
        // Every index a slot ever holds has the same key, so the comparison
        // holds whichever one is read.
        if ((there >> 32) == (h >> 32) && keyOf(positions[(there & 0xffffffffu) - 1], thereKey) &&
            thereKey == k) {
          while ((there & 0xffffffffu) > i + 1) {
            if (slot.compare_exchange_weak(there, mine, std::memory_order_relaxed)) {
              wrote[i] = 1;
              break;
            }
          }
          break;
        }
        s = (s + 1) & mask;
      }
      found[i] = static_cast<std::uint32_t>(s);
    }
  });
  // The first of each key, numbered in order; its slot then holds its number.
  std::vector<std::size_t> firstsBefore(parts + 1, 0);
  forParts(pool, parts, [&](std::size_t p) {
    const Range r = partOf(n, parts, p);
    std::size_t c = 0;
    for (std::size_t i = r.begin; i < r.end; ++i) {
      wrote[i] = wrote[i] != 0 && (table[found[i]] & 0xffffffffu) == i + 1 ? 1 : 0;
      c += wrote[i];
    }
    firstsBefore[p + 1] = c;
  });
  for (std::size_t p = 0; p < parts; ++p) firstsBefore[p + 1] += firstsBefore[p];
  weld.vertices.resize(firstsBefore[parts]);
  forParts(pool, parts, [&](std::size_t p) {
    const Range r = partOf(n, parts, p);
    std::size_t at = firstsBefore[p];
    for (std::size_t i = r.begin; i < r.end; ++i) {
      if (wrote[i] == 0) continue;
      const FloatVertex& v = positions[i];
      weld.vertices[at] = {double(v[0]) + 0.0, double(v[1]) + 0.0, double(v[2]) + 0.0};
      table[found[i]] = at++;
    }
  });
  // In order, so an earlier position of the part has its number already.
  forParts(pool, parts, [&](std::size_t p) {
    const Range r = partOf(n, parts, p);
    for (std::size_t i = r.begin; i < r.end; ++i) {
      const std::uint32_t f = found[i];
      if (f == kNotFinite) {
        weld.ids[i] = WireframeBuilder::kNoVertex;
      } else if ((f & kEarlier) != 0) {
        weld.ids[i] = weld.ids[f & ~kEarlier];
      } else {
        weld.ids[i] = static_cast<std::uint32_t>(table[f]);
      }
    }
  });
  return weld;
}

namespace {

// Sorts keys and drops repeats in place when there are too few to be worth
// the parallel passes; false leaves the work to them.
bool sortUniqueFew(FilledArray<std::uint64_t>& keys) {
  if (keys.size() >= kSmall) return false;
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  return true;
}

}  // namespace

void sortUniqueGroupedKeys(FilledArray<std::uint64_t>& keys, std::size_t groups, int shift,
                           ThreadPool* pool) {
  if (sortUniqueFew(keys)) return;
  const std::size_t n = keys.size();
  const std::size_t parts = partsFor(pool, n);
  const auto groupOf = [shift](std::uint64_t key) { return static_cast<std::size_t>(key >> shift); };
  // Where each group's range starts, then (while scattering) where its next key goes.
  std::vector<std::uint32_t> start(groups + 1, 0);
  forParts(pool, parts, [&](std::size_t p) {
    const Range r = partOf(n, parts, p);
    for (std::size_t i = r.begin; i < r.end; ++i)
      std::atomic_ref<std::uint32_t>(start[groupOf(keys[i]) + 1]).fetch_add(1, std::memory_order_relaxed);
  });
  for (std::size_t g = 0; g < groups; ++g) start[g + 1] += start[g];
  std::vector<std::uint32_t> next(start.begin(), start.end() - 1);
  FilledArray<std::uint64_t> grouped(n);
  forParts(pool, parts, [&](std::size_t p) {
    const Range r = partOf(n, parts, p);
    for (std::size_t i = r.begin; i < r.end; ++i) {
      const std::uint32_t at =
          std::atomic_ref<std::uint32_t>(next[groupOf(keys[i])]).fetch_add(1, std::memory_order_relaxed);
      grouped[at] = keys[i];
    }
  });
  // Each group sorted and its repeats removed in place; next[g] becomes the
  // number of distinct keys it keeps.
  const std::size_t groupParts = std::min(groups, parts * 4);
  forParts(pool, groupParts, [&](std::size_t p) {
    const Range r = partOf(groups, groupParts, p);
    for (std::size_t g = r.begin; g < r.end; ++g) {
      std::uint64_t* first = grouped.data() + start[g];
      std::uint64_t* last = grouped.data() + start[g + 1];
      std::sort(first, last);
      next[g] = static_cast<std::uint32_t>(std::unique(first, last) - first);
    }
  });
  std::vector<std::size_t> keptBefore(groupParts + 1, 0);
  for (std::size_t p = 0; p < groupParts; ++p) {
    const Range r = partOf(groups, groupParts, p);
    std::size_t kept = 0;
    for (std::size_t g = r.begin; g < r.end; ++g) kept += next[g];
    keptBefore[p + 1] = keptBefore[p] + kept;
  }
  forParts(pool, groupParts, [&](std::size_t p) {
    const Range r = partOf(groups, groupParts, p);
    std::uint64_t* into = keys.data() + keptBefore[p];
    for (std::size_t g = r.begin; g < r.end; ++g)
      into = std::copy_n(grouped.data() + start[g], next[g], into);
  });
  keys.resize(keptBefore[groupParts]);
}

void sortUniqueKeys(FilledArray<std::uint64_t>& keys, ThreadPool* pool) {
  if (sortUniqueFew(keys)) return;
  const std::size_t n = keys.size();
  const std::size_t parts = partsFor(pool, n);
  // Digits in which no two keys differ need no pass.
  std::vector<std::uint64_t> ors(parts, 0), ands(parts, ~std::uint64_t{0});
  forParts(pool, parts, [&](std::size_t p) {
    const Range r = partOf(n, parts, p);
    std::uint64_t o = 0, a = ~std::uint64_t{0};
    for (std::size_t i = r.begin; i < r.end; ++i) {
      o |= keys[i];
      a &= keys[i];
    }
    ors[p] = o;
    ands[p] = a;
  });
  std::uint64_t varying = 0;
  {
    std::uint64_t o = 0, a = ~std::uint64_t{0};
    for (std::size_t p = 0; p < parts; ++p) {
      o |= ors[p];
      a &= ands[p];
    }
    varying = o ^ a;
  }
  constexpr int kDigit = 11;
  constexpr std::size_t kValues = std::size_t{1} << kDigit;
  FilledArray<std::uint64_t> other(n);
  std::vector<std::size_t> counts(parts * kValues);
  for (int shift = 0; shift < 64; shift += kDigit) {
    if (((varying >> shift) & (kValues - 1)) == 0) continue;
    std::fill(counts.begin(), counts.end(), 0);
    forParts(pool, parts, [&](std::size_t p) {
      const Range r = partOf(n, parts, p);
      std::size_t* count = counts.data() + p * kValues;
      for (std::size_t i = r.begin; i < r.end; ++i) ++count[(keys[i] >> shift) & (kValues - 1)];
    });
    std::size_t at = 0;
    for (std::size_t v = 0; v < kValues; ++v) {
      for (std::size_t p = 0; p < parts; ++p) {
        const std::size_t c = counts[p * kValues + v];
        counts[p * kValues + v] = at;
        at += c;
      }
    }
    forParts(pool, parts, [&](std::size_t p) {
      const Range r = partOf(n, parts, p);
      std::size_t* next = counts.data() + p * kValues;
      for (std::size_t i = r.begin; i < r.end; ++i)
        other[next[(keys[i] >> shift) & (kValues - 1)]++] = keys[i];
    });
    keys.swap(other);
  }
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
}

Triangle leastCornerFirst(const Triangle& t) {
  if (t[1] < t[0] && t[1] < t[2]) return {t[1], t[2], t[0]};
  if (t[2] < t[0] && t[2] < t[1]) return {t[2], t[0], t[1]};
  return t;
}

void sortUniqueFaces(std::vector<Triangle>& triangles) {
  const auto ascending = [](const Triangle& t) {
    return windsAgainstAscending(t) ? std::array{t[0], t[2], t[1], 1U} : std::array{t[0], t[1], t[2], 0U};
  };
  std::sort(triangles.begin(), triangles.end(),
            [&](const Triangle& l, const Triangle& r) { return ascending(l) < ascending(r); });
  triangles.erase(std::unique(triangles.begin(), triangles.end(),
                              [&](const Triangle& l, const Triangle& r) {
                                const auto a = ascending(l), b = ascending(r);
                                return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
                              }),
                  triangles.end());
}

}  // namespace kelmo
