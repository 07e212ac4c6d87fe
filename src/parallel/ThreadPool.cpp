#include "parallel/ThreadPool.h"

#include <sched.h>

#include <algorithm>
#include <utility>

namespace kelmo {

ThreadPool::ThreadPool(int threads) {
  for (int i = 1; i < threads; ++i) workers_.emplace_back([this] { workerLoop(); });
}

ThreadPool::~ThreadPool() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : workers_) t.join();
}

// The cores this process may run on (taskset, cgroup cpusets), not all the
// machine has: more threads than that only take turns.
int ThreadPool::machineThreads() {
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  const int usable = sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : 0;
  const int cores = usable > 0 ? usable : static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(cores, 1, kMaxThreads);
}

ThreadPool& ThreadPool::shared() {
  static ThreadPool pool(machineThreads());
  return pool;
}

// Takes tasks until none is left; the lock is held only to pick a number.
void ThreadPool::work() {
  std::unique_lock lock(mutex_);
  while (task_ != nullptr && next_ < count_) {
    const std::size_t index = next_++;
    const auto* task = task_;
    lock.unlock();
    try {
      (*task)(index);
    } catch (...) {
      // A worker thread must not end the program; the caller of run() gets it.
      const std::lock_guard failed(failureMutex_);
      if (!failure_) failure_ = std::current_exception();
    }
    lock.lock();
    if (++finished_ == count_) done_.notify_all();
  }
}

void ThreadPool::workerLoop() {
  std::size_t seen = 0;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
      if (stopping_) return;
      seen = generation_;
    }
    work();
  }
}

void ThreadPool::run(std::size_t count, const std::function<void(std::size_t)>& task) {
  std::unique_lock busy(busy_, std::try_to_lock);
  if (workers_.empty() || count <= 1 || !busy.owns_lock()) {
    for (std::size_t i = 0; i < count; ++i) task(i);
    return;
  }
  {
    const std::lock_guard lock(mutex_);
    task_ = &task;
    count_ = count;
    next_ = 0;
    finished_ = 0;
    ++generation_;
  }
  wake_.notify_all();
  work();
  std::unique_lock lock(mutex_);
  done_.wait(lock, [&] { return finished_ == count_; });
  task_ = nullptr;
  lock.unlock();
  std::exception_ptr failure;
  {
    const std::lock_guard failed(failureMutex_);
    failure = std::exchange(failure_, nullptr);
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace kelmo
