// Memory per model point: peak and retained resident size of loading a
// model file, measured in a process that does nothing else.
//   kelmo_bench_memory generate FILE SEGMENTS
//   kelmo_bench_memory measure FILE
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "BenchModel.h"
#include "model/ModelFile.h"

namespace {

// Samples the kernel's high-water and current resident sizes around one load and divides each
// growth by the number of points. Generating and measuring are separate runs, because building a
// model in the measuring process would raise the high-water mark, which never falls, and hide the
// load's own peak.
long PeakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

long CurrentKiB() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  // statm counts pages, so 500 resident pages of 4096 bytes give 500 * 4 = 2000 KiB; an unreadable
  // file gives 0.
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "generate" && argc == 4) {
    const kelmo::TObjectDataList model = kelmo::bench::GenerateModel(std::strtoull(argv[3], nullptr, 10));
    std::ofstream(argv[2], std::ios::binary) << kelmo::bench::ModelText(model);
    return 0;
  }
  if (mode != "measure" || argc != 3) {
    std::fprintf(stderr, "usage: %s generate FILE SEGMENTS | measure FILE\n", argv[0]);
    return 2;
  }
  // Both baselines must be taken before the load, since only differences are reported.
  const long peakBefore = PeakKiB(), currentBefore = CurrentKiB();
  kelmo::TObjectDataList list;
  {
    // The way the program loads its model.
    const auto result = kelmo::loadModelFromFile(argv[2], list);
    if (!result) {
      std::fprintf(stderr, "cannot read %s\n", argv[2]);
      return 1;
    }
    if (!result->ok) {
      std::fprintf(stderr, "bad token on line %zu\n", result->line);
      return 1;
    }
  }
  // The load's result is already destroyed here while list is still alive, so retained growth
  // includes the list.
  const long peakAfter = PeakKiB(), currentAfter = CurrentKiB();
  const double points = static_cast<double>(list.Count());
  std::printf("points %zu\n", list.Count());
  // KiB become bytes before the division: 50 KiB of growth over 1000 points prints 51.2.
  std::printf("peak RSS growth while loading: %.1f bytes per point (file bytes included)\n",
              (peakAfter - peakBefore) * 1024.0 / points);
  std::printf("retained RSS growth after loading: %.1f bytes per point\n",
              (currentAfter - currentBefore) * 1024.0 / points);
  std::printf("one list entry: %zu bytes\n", sizeof(kelmo::TModelPoint));
  return 0;
}
