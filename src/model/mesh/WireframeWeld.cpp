#include "model/mesh/WireframeWeld.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <functional>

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

void sortUniqueKeys(std::vector<std::uint64_t>& keys, ThreadPool* pool) {
  const std::size_t n = keys.size();
  if (n < kSmall) {
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return;
  }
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
  std::vector<std::uint64_t> other(n);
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

}  // namespace kelmo
