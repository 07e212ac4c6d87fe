/*
 * Turns the stop signals into state that ordinary code can poll or wait on. catchStopSignals makes
 * a pipe and installs one handler for all of them; the handler records the signal, raises the flag
 * and writes a byte that wakes a poll() on the read end. The pipe comes before the handlers, so
 * the first signal finds it.
 */
#include "cli/StopSignals.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

namespace kelmo {
namespace {

constexpr std::array kStopSignals = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};

static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "the signal handler may only touch lock-free atomics");

std::atomic<bool> requested{false};
std::atomic<int> firstSignal{0};
std::atomic<int> wakeWriteEnd{-1};
int wakeReadEnd = -1;

extern "C" void onStopSignal(int number) {
  int none = 0;
  // Succeeds only while the number is 0: a SIGTERM after SIGINT leaves 2, so the exit code stays
  // 130.
  firstSignal.compare_exchange_strong(none, number);
  requested.store(true);
  const int fd = wakeWriteEnd.load();
  if (fd >= 0) {
    // The interrupted code may still be about to read errno.
    const int saved = errno;
    const char byte = 1;
    // The pipe is non-blocking: once it is full it is readable enough.
    [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    errno = saved;
  }
}

}  // namespace

std::span<const int> stopSignalNumbers() { return kStopSignals; }

void catchStopSignals() {
  static std::once_flag once;
  std::call_once(once, [] {
    int ends[2] = {-1, -1};
    // If this fails, both ends stay -1: the handler skips its write and the flag still works.
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
      wakeReadEnd = ends[0];
      wakeWriteEnd.store(ends[1]);
    }
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    // Blocking calls in the libraries resume; the work notices the flag.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (const int number : kStopSignals) sigaddset(&action.sa_mask, number);
    for (const int number : kStopSignals) ::sigaction(number, &action, nullptr);
  });
}

const std::atomic<bool>& stopRequested() { return requested; }

int stopSignal() { return firstSignal.load(); }

int stopExitCode() { return 128 + stopSignal(); }

int stopSignalFd() { return wakeReadEnd; }

}  // namespace kelmo
