#include "model/mesh/GuardedMeshRead.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "fileio/ReadFile.h"
#include "model/mesh/MeshReaderProcess.h"
#include "model/mesh/MeshTransport.h"

extern char** environ;

namespace kelmo {

namespace {

constexpr int kPollMilliseconds = 20;

std::string programFolder() {
  std::string path(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
  if (n <= 0 || std::size_t(n) >= path.size()) return {};
  path.resize(std::size_t(n));
  return path.substr(0, path.find_last_of('/') + 1);
}

MeshReadResult ended(MeshReadResult::Status status, std::string detail = {}) {
  MeshReadResult r;
  r.status = status;
  r.detail = std::move(detail);
  return r;
}

// Descriptors 0-4 of the reader are set from these; above them, out of the way.
FileDescriptor highCopy(int fd) { return FileDescriptor(::fcntl(fd, F_DUPFD_CLOEXEC, 10)); }

// The started reader; killed and reaped unless it has ended by itself.
class ReaderProcess {
 public:
  explicit ReaderProcess(pid_t pid) : pid_(pid) {}
  ReaderProcess(const ReaderProcess&) = delete;
  ReaderProcess& operator=(const ReaderProcess&) = delete;
  ~ReaderProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      wait(-1);
    }
  }
  // Waits up to milliseconds (-1: for good); true once it has ended.
  bool wait(int milliseconds) {
    if (pid_ <= 0) return true;
    for (;;) {
      const pid_t got = ::waitpid(pid_, &status_, milliseconds < 0 ? 0 : WNOHANG);
      if (got == pid_ || (got < 0 && errno != EINTR)) {
        pid_ = 0;
        return true;
      }
      if (got == 0) return false;
    }
  }
  int status() const { return status_; }

 private:
  pid_t pid_;
  int status_ = 0;
};

}  // namespace

MeshReaderCommand defaultMeshReaderCommand() {
  MeshReaderCommand command;
  const char* chosen = std::getenv("KELMO_MESH_READER");
  command.program = chosen != nullptr && *chosen != '\0' ? chosen : programFolder() + "kelmo-mesh-reader";
  command.limits = defaultMeshReaderLimits();
  return command;
}

MeshReadResult readMeshGuarded(const std::string& path, TObjectDataList& list, const LoadProgress& progress,
                               const MeshReaderCommand& command) {
  using Status = MeshReadResult::Status;
  // Sealable, so the viewer can map the result once it is there.
  const FileDescriptor memfd(::memfd_create("kelmo-mesh", MFD_CLOEXEC | MFD_ALLOW_SEALING));
  int pipeEnds[2] = {-1, -1};
  if (!memfd.valid() || ::pipe2(pipeEnds, O_CLOEXEC) != 0)
    return ended(Status::ReaderMissing, std::strerror(errno));
  const FileDescriptor progressIn(pipeEnds[0]);
  FileDescriptor progressOut(pipeEnds[1]);
  const FileDescriptor resultHigh = highCopy(memfd.get());
  FileDescriptor progressHigh = highCopy(progressOut.get());
  if (!resultHigh.valid() || !progressHigh.valid()) return ended(Status::ReaderMissing, std::strerror(errno));

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawnattr_init(&attributes);
  ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  ::posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  ::posix_spawn_file_actions_adddup2(&actions, resultHigh.get(), kMeshResultFd);
  ::posix_spawn_file_actions_adddup2(&actions, progressHigh.get(), kMeshProgressFd);
  ::posix_spawn_file_actions_addclosefrom_np(&actions, kMeshProgressFd + 1);
  // Its own process group, so a terminal's Ctrl+C reaches the viewer, which
  // ends the reader; every signal as by default, none blocked.
  sigset_t signals;
  sigemptyset(&signals);
  ::posix_spawnattr_setsigmask(&attributes, &signals);
  sigfillset(&signals);
  ::posix_spawnattr_setsigdefault(&attributes, &signals);
  ::posix_spawnattr_setpgroup(&attributes, 0);
  ::posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

  std::vector<std::string> args = meshReaderArguments({command.limits, ::getpid(), path, command.faces});
  args.insert(args.begin(), command.program);
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const auto start = std::chrono::steady_clock::now();
  const int spawnError =
      ::posix_spawn(&pid, command.program.c_str(), &actions, &attributes, argv.data(), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  ::posix_spawnattr_destroy(&attributes);
  if (spawnError != 0)
    return ended(Status::ReaderMissing, command.program + ": " + std::strerror(spawnError));
  ReaderProcess reader(pid);
  // The reader holds the only write end now, so the pipe closes when it
  // says the result is complete.
  progressOut = FileDescriptor();
  progressHigh = FileDescriptor();

  // Wakes when the reader ends, where the system has process descriptors.
  const FileDescriptor pidfd(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
  const auto deadline = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                    std::chrono::duration<double>(command.limits.seconds));
  double fraction = 0;
  bool pipeOpen = true;
  while (!reader.wait(0)) {
    if (progress && !progress(fraction)) return ended(Status::Cancelled);
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return ended(Status::ReaderTimedOut);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count() + 1;
    pollfd watched[2] = {{pipeOpen ? progressIn.get() : -1, POLLIN, 0}, {pidfd.get(), POLLIN, 0}};
    ::poll(watched, 2, int(std::min<long long>(kPollMilliseconds, left)));
    if (pipeOpen && (watched[0].revents & (POLLIN | POLLHUP)) != 0) {
      unsigned char steps[256];
      const long n = readSome(progressIn.get(), reinterpret_cast<char*>(steps), sizeof steps);
      if (n > 0) fraction = steps[n - 1] / 255.0;
      if (n == 0) pipeOpen = false;
      // A reader closes the pipe once its result is complete: taken at once,
      // while the reader still ends. One that died part way left a result
      // whose sizes do not add up, and its exit status says why.
      if (n == 0 && !(progress && !progress(fraction))) {
        MeshReadResult result;
        if (readMeshResult(memfd.get(), result, list)) return result;
      }
    }
  }
  // A cancel that came while the reader ended still counts.
  if (progress && !progress(fraction)) return ended(Status::Cancelled);

  const int status = reader.status();
  if (WIFSIGNALED(status)) {
    const int signal = WTERMSIG(status);
    // The CPU-time limit: the deadline as the system keeps it.
    if (signal == SIGXCPU) return ended(Status::ReaderTimedOut);
    return ended(Status::ReaderCrashed, strsignal(signal));
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return ended(Status::ReaderCrashed, "exit status " + std::to_string(WEXITSTATUS(status)));
  MeshReadResult result;
  if (!readMeshResult(memfd.get(), result, list)) return ended(Status::ReaderCrashed, "no result");
  return result;
}

}  // namespace kelmo
