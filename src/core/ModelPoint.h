#pragma once
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace kelmo {

inline constexpr double kPenUp = 99999.0;

// One point of the wireframe, in model units.
struct TModelPoint {
  double X = 0;
  double Y = 0;
  double Z = 0;

  void SetCoordinates(double x, double y, double z) {
    X = x;
    Y = y;
    Z = z;
  }
  void GetCoordinates(double& x, double& y, double& z) const {
    x = X;
    y = Y;
    z = Z;
  }
  // The point after a pen-up marker starts a new polyline.
  bool isPenUp() const { return X == kPenUp && Y == kPenUp && Z == kPenUp; }
};

// Makes new points by resize without touching their memory, so that the
// threads that fill a long list also take its page faults, instead of one
// thread setting gigabytes to zero first. Points are objects whose life
// needs no constructor; copies and moves are made as usual.
template <class T>
struct UnsetPointAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UnsetPointAllocator<U>;
  };
  UnsetPointAllocator() = default;
  template <class U>
  explicit UnsetPointAllocator(const UnsetPointAllocator<U>&) noexcept {}
  template <class U>
  void construct(U*) noexcept {}
  template <class U, class... Args>
  void construct(U* at, Args&&... args) {
    ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
  }
};

// The model: points in file order, contiguous, append-only.
class TObjectDataList {
 public:
  std::size_t Count() const { return points_.size(); }
  bool empty() const { return points_.empty(); }
  const TModelPoint& operator[](std::size_t i) const { return points_[i]; }
  const TModelPoint* data() const { return points_.data(); }
  void Add(const TModelPoint& p) { points_.push_back(p); }
  void reserve(std::size_t n) { points_.reserve(n); }
  void shrink_to_fit() { points_.shrink_to_fit(); }
  void clear() { points_.clear(); }
  // n points at the end whose coordinates are not set yet: the caller (a
  // reader of many threads) sets every one before anything reads them.
  TModelPoint* appendUnset(std::size_t n) {
    const std::size_t at = points_.size();
    points_.resize(at + n);
    return points_.data() + at;
  }
  // Keeps the first n points.
  void truncate(std::size_t n) {
    if (n < points_.size()) points_.resize(n);
  }

 private:
  std::vector<TModelPoint, UnsetPointAllocator<TModelPoint>> points_;
};

inline void AddModelPoint(TObjectDataList& list, double x, double y, double z) {
  TModelPoint p;
  p.SetCoordinates(x, y, z);
  list.Add(p);
}

}  // namespace kelmo
