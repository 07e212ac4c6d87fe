// A task that throws (a failed allocation while a large model is read) ends
// the pool's run on the caller's thread with that exception, after every
// other task has finished, and leaves the pool working.
#include "parallel/ThreadPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <new>

namespace kelmo {
namespace {

TEST(ThreadPoolTest, ExceptionOfATaskReachesTheCallerAndThePoolGoesOn) {
  for (const int threads : {1, 4}) {
    SCOPED_TRACE(threads);
    ThreadPool pool(threads);
    for (const std::size_t failing : {std::size_t{0}, std::size_t{37}}) {
      std::atomic<int> ran{0};
      EXPECT_THROW(pool.run(64,
                            [&](std::size_t i) {
                              ++ran;
                              if (i == failing) throw std::bad_alloc();
                            }),
                   std::bad_alloc);
      // With workers, the other tasks all ran before run() gave up; alone, it stops at the fault.
      if (threads > 1) {
        EXPECT_EQ(ran.load(), 64);
      }
      std::atomic<int> after{0};
      pool.run(64, [&](std::size_t) { ++after; });
      EXPECT_EQ(after.load(), 64);
    }
  }
}

}  // namespace
}  // namespace kelmo
