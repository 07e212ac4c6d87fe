#pragma once
// The signals that end a command-line run: a closed terminal or ssh session
// (SIGHUP), Ctrl+C (SIGINT), Ctrl+\ (SIGQUIT) and a plain kill (SIGTERM).
// Once they are caught, the first one that comes only raises a flag: the run
// stops its work, removes what it began and exits with 128 + the signal's
// number, the status a shell shows for a process that signal ended.
#include <atomic>
#include <span>

namespace kelmo {

// SIGHUP, SIGINT, SIGQUIT, SIGTERM.
std::span<const int> stopSignalNumbers();

// Catches every stop signal from now on; calling it again changes nothing.
void catchStopSignals();

// True once a stop signal came: work polls it as its cancel.
const std::atomic<bool>& stopRequested();

// The first stop signal that came, 0 while none did.
int stopSignal();

// 128 + stopSignal().
int stopExitCode();

// A descriptor that becomes readable once a stop signal came, for poll()
// next to other descriptors (a child process's pipe); -1 before
// catchStopSignals. Never read from it: it stays readable.
int stopSignalFd();

}  // namespace kelmo
