#pragma once
// A fixed set of worker threads that run numbered tasks: the caller hands
// over a task count and a function, works on tasks itself, and returns when
// every task has run. The threads live as long as the pool, so a frame or a
// load pays no thread start-up.
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kelmo {

class ThreadPool {
 public:
  // threads counts the caller too: ThreadPool(1) runs everything inline.
  explicit ThreadPool(int threads);
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;
  ~ThreadPool();

  int threads() const { return static_cast<int>(workers_.size()) + 1; }

  // Runs task(0) .. task(count - 1), each once, on any of the threads, and
  // returns when all have finished; the first exception a task threw is
  // thrown here then, on the caller's thread. A call made while the pool is busy (from
  // a task, or from another thread) runs its tasks on the calling thread.
  void run(std::size_t count, const std::function<void(std::size_t)>& task);

  // The program's pool: one thread per core of the machine, at most kMaxThreads.
  static ThreadPool& shared();
  static constexpr int kMaxThreads = 16;
  static int machineThreads();

 private:
  void workerLoop();
  void work();

  std::vector<std::thread> workers_;
  std::mutex busy_;  // held by the caller of run() while its tasks are out
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  const std::function<void(std::size_t)>* task_ = nullptr;
  std::size_t count_ = 0, next_ = 0, finished_ = 0;
  std::size_t generation_ = 0;
  bool stopping_ = false;
  std::mutex failureMutex_;
  std::exception_ptr failure_;  // of the run under way
};

}  // namespace kelmo
