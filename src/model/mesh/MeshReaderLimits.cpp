#include "model/mesh/MeshReaderLimits.h"

#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>

namespace kelmo {

namespace {

constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;

// The address space the process holds now: a sanitizer's shadow memory is
// terabytes of it before the first allocation, so the ceiling counts from here.
std::uint64_t addressSpaceNow() {
  std::FILE* statm = std::fopen("/proc/self/statm", "re");
  if (statm == nullptr) return 0;
  unsigned long long pages = 0;
  const int got = std::fscanf(statm, "%llu", &pages);
  std::fclose(statm);
  return got == 1 ? pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE)) : 0;
}

// Never above a limit the process was started with.
bool lowerLimit(int resource, rlim_t soft, rlim_t hard) {
  rlimit limit{};
  if (::getrlimit(resource, &limit) != 0) return false;
  const rlim_t ceiling = limit.rlim_max;
  limit.rlim_cur = ceiling == RLIM_INFINITY ? soft : std::min(soft, ceiling);
  limit.rlim_max = ceiling == RLIM_INFINITY ? hard : std::min(hard, ceiling);
  return ::setrlimit(resource, &limit) == 0;
}

}  // namespace

MeshReaderLimits defaultMeshReaderLimits() {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGESIZE);
  const std::uint64_t physical =
      pages > 0 && pageSize > 0 ? std::uint64_t(pages) * std::uint64_t(pageSize) : 8 * kGiB;
  return MeshReaderLimits{std::min(8 * kGiB, physical / 2), 120};
}

bool applyMeshReaderLimits(const MeshReaderLimits& limits, pid_t parent) {
  if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent) return false;
  const auto cpu = static_cast<rlim_t>(std::ceil(std::max(0.0, limits.seconds))) + 1;
  const rlim_t space = addressSpaceNow() + limits.memoryBytes;
  return lowerLimit(RLIMIT_CORE, 0, 0) && lowerLimit(RLIMIT_CPU, cpu, cpu + 1) &&
         lowerLimit(RLIMIT_AS, space, space);
}

}  // namespace kelmo
