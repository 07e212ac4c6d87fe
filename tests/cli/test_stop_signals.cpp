#include <csignal>

#include <poll.h>

#include <gtest/gtest.h>

#include "cli/StopSignals.h"

namespace kelmo {
namespace {

// In the test process itself: the first stop signal is the one the exit
// status names, later ones change nothing, and the descriptor wakes a poll.
TEST(StopSignalsTest, TheFirstSignalIsKeptAndTheDescriptorWakesAPoll) {
  catchStopSignals();
  catchStopSignals();  // a second call keeps the first setup
  ASSERT_GE(stopSignalFd(), 0);
  pollfd waiting{stopSignalFd(), POLLIN, 0};
  EXPECT_EQ(::poll(&waiting, 1, 0), 0) << "nothing to read before a signal";
  EXPECT_FALSE(stopRequested().load());
  EXPECT_EQ(stopSignal(), 0);

  ASSERT_EQ(::raise(SIGQUIT), 0);  // would end the process if it were not caught
  EXPECT_TRUE(stopRequested().load());
  EXPECT_EQ(stopSignal(), SIGQUIT);
  EXPECT_EQ(stopExitCode(), 131);
  ASSERT_EQ(::raise(SIGHUP), 0);
  EXPECT_EQ(stopSignal(), SIGQUIT);
  EXPECT_EQ(::poll(&waiting, 1, 0), 1);
  EXPECT_EQ(::poll(&waiting, 1, 0), 1) << "it stays readable for every later poll";
}

}  // namespace
}  // namespace kelmo
