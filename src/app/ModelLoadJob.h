#pragma once
// One model read on a thread of its own: the window waits for `done`,
// shows `fraction` and asks the read to stop through `cancel`.
#include <atomic>
#include <condition_variable>
#include <mutex>

#include "model/mesh/ModelOpening.h"

namespace kelmo {

struct ModelLoadJob {
  std::atomic<bool> cancel{false};
  std::atomic<double> fraction{0};
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;  // guarded by mutex, as is result
  OpenedModel result;
};

}  // namespace kelmo
