// The background job helper: results and progress come back on the GUI
// thread in order, the newest job wins, a cancelled job delivers nothing
// more, a stopped one still ends, and the helper's end waits for its threads.
#include "parallel/BackgroundJob.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace kelmo {
namespace {

using Clock = std::chrono::steady_clock;

// Runs the GUI thread's events until done() or 10 s.
template <class Done>
void runEventsUntil(Done done) {
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (!done() && Clock::now() < deadline) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Waits, off the GUI thread, until the job is told to stop.
void waitForCancel(const JobControl& job) {
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (!job.cancelled() && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST(BackgroundJobTest, ProgressAndResultArriveOnTheGuiThreadInOrder) {
  BackgroundJob jobs;
  const QThread* gui = QThread::currentThread();
  std::vector<int> seen;
  bool allOnGuiThread = true;
  jobs.run<int>(
      [&seen, &allOnGuiThread, gui](const JobControl& job) {
        for (int i = 1; i <= 3; ++i)
          job.deliver([&seen, &allOnGuiThread, gui, i] {
            seen.push_back(i);
            allOnGuiThread = allOnGuiThread && QThread::currentThread() == gui;
          });
        return 42;
      },
      [&](int result) {
        seen.push_back(result);
        allOnGuiThread = allOnGuiThread && QThread::currentThread() == gui;
      });
  EXPECT_TRUE(jobs.running());
  runEventsUntil([&] { return !jobs.running(); });
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 42}));
  EXPECT_TRUE(allOnGuiThread);
  runEventsUntil([&] { return jobs.idle(); });
  EXPECT_TRUE(jobs.idle());
}

TEST(BackgroundJobTest, NewestJobWinsAndTheOlderOneIsToldToStop) {
  BackgroundJob jobs;
  std::atomic<bool> firstStopped{false};
  std::vector<int> ends;
  jobs.run<int>(
      [&](const JobControl& job) {
        waitForCancel(job);
        firstStopped = job.cancelled();
        return 1;
      },
      [&](int r) { ends.push_back(r); });
  jobs.run<int>([](const JobControl&) { return 2; }, [&](int r) { ends.push_back(r); });
  runEventsUntil([&] { return jobs.idle(); });
  QCoreApplication::processEvents();
  EXPECT_TRUE(firstStopped);
  EXPECT_EQ(ends, std::vector<int>{2});
}

TEST(BackgroundJobTest, CancelDropsTheEndAndStopKeepsIt) {
  for (const bool cancel : {true, false}) {
    SCOPED_TRACE(cancel ? "cancel" : "stop");
    BackgroundJob jobs;
    int ended = 0, signalled = 0;
    QObject::connect(&jobs, &BackgroundJob::ended, [&] { ++signalled; });
    jobs.run<bool>(
        [](const JobControl& job) {
          waitForCancel(job);
          return job.cancelled();
        },
        [&](bool sawCancel) { ended += sawCancel ? 1 : 100; });
    if (cancel) {
      jobs.cancel();
      EXPECT_FALSE(jobs.running());  // at once, without waiting for the thread
    } else {
      jobs.stop();
    }
    runEventsUntil([&] { return jobs.idle(); });
    QCoreApplication::processEvents();
    EXPECT_EQ(ended, cancel ? 0 : 1);
    EXPECT_EQ(signalled, cancel ? 0 : 1);
    EXPECT_FALSE(jobs.running());
  }
}

TEST(BackgroundJobTest, WorkThatThrowsEndsWithoutAResult) {
  BackgroundJob jobs;
  bool delivered = false, signalled = false;
  QObject::connect(&jobs, &BackgroundJob::ended, [&] { signalled = true; });
  jobs.run<int>([](const JobControl&) -> int { throw std::runtime_error("no"); },
                [&](int) { delivered = true; });
  runEventsUntil([&] { return signalled; });
  EXPECT_TRUE(signalled);
  EXPECT_FALSE(delivered);
  EXPECT_FALSE(jobs.running());
}

// The helper's end tells every job to stop and waits for its thread, so
// nothing a job was given is gone while it runs; what it still delivers
// after that reaches no one.
TEST(BackgroundJobTest, EndStopsEveryJobAndWaitsForItsThread) {
  std::atomic<int> finished{0};
  bool delivered = false;
  {
    BackgroundJob jobs;
    for (int i = 0; i < 3; ++i) {
      jobs.run<int>(
          [&finished](const JobControl& job) {
            waitForCancel(job);
            ++finished;
            return 0;
          },
          [&](int) { delivered = true; });
    }
  }
  EXPECT_EQ(finished.load(), 3);
  QCoreApplication::processEvents();
  EXPECT_FALSE(delivered);
}

}  // namespace
}  // namespace kelmo
