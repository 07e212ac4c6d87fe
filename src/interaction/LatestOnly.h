#pragma once
// Coalescing of pictures: while one is waiting to be drawn, newer requests
// replace it instead of queueing up, so the screen shows the latest pose and
// never falls behind the pointer.
#include <optional>
#include <utility>

namespace kelmo {

template <class T>
class LatestOnly {
 public:
  // Keeps `value` as the one to draw. True when nothing was waiting, so the
  // caller schedules one draw; false when a scheduled draw will take it.
  bool offer(T value) {
    const bool first = !waiting_.has_value();
    waiting_ = std::move(value);
    return first;
  }

  // The value to draw now, or nothing when it was taken or dropped already.
  std::optional<T> take() {
    std::optional<T> value = std::move(waiting_);
    waiting_.reset();
    return value;
  }

  void drop() { waiting_.reset(); }
  bool waiting() const { return waiting_.has_value(); }

 private:
  std::optional<T> waiting_;
};

}  // namespace kelmo
