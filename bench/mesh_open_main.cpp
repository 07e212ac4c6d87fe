// Opening a large mesh in the reader process against reading it in the
// viewer's own process: the same binary STL of 2M triangles (a 1000 x 1000
// grid of squares, two triangles each), the same conversion to polylines;
// the reader process adds its start, the result's trip through a memfd and
// the copy into the viewer's list.
//   kelmo_bench_mesh_open [--rounds N] [filters]
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Harness.h"
#include "model/mesh/GuardedMeshRead.h"

namespace {

void writeGridStl(const std::string& path, int side) {
  std::ofstream out(path, std::ios::binary);
  const char header[80] = "grid";
  out.write(header, sizeof header);
  const auto triangles = static_cast<std::uint32_t>(2 * side * side);
  out.write(reinterpret_cast<const char*>(&triangles), 4);
  const auto put = [&](float x, float y, float z) {
    const float v[3] = {x, y, z};
    out.write(reinterpret_cast<const char*>(v), sizeof v);
  };
  const std::uint16_t attributes = 0;
  for (int i = 0; i < side; ++i) {
    for (int j = 0; j < side; ++j) {
      const auto x = float(i), y = float(j);
      const float z = float((i * 7 + j * 3) % 11) * 0.1f;
      for (int t = 0; t < 2; ++t) {
        put(0, 0, 1);
        put(x, y, z);
        if (t == 0) {
          put(x + 1, y, z);
          put(x + 1, y + 1, z);
        } else {
          put(x + 1, y + 1, z);
          put(x, y + 1, z);
        }
        out.write(reinterpret_cast<const char*>(&attributes), 2);
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kelmo;
  const bench::RoundsAndFilters options = bench::ParseRoundsAndFilters(argc, argv);
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kelmo-bench-mesh-open";
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "grid-2m.stl").string();
  writeGridStl(file, 1000);

  const MeshReaderCommand reader = defaultMeshReaderCommand();
  std::size_t points[2] = {0, 0};
  bench::Harness h(options.filters);
  h.add("in-process read", [&] {
    TObjectDataList list;
    if (readMeshFile(file, list).status != MeshReadResult::Status::Ok) std::abort();
    points[0] = list.Count();
  });
  h.add("reader process", [&] {
    TObjectDataList list;
    const MeshReadResult r = readMeshGuarded(file, list, {}, reader);
    if (r.status != MeshReadResult::Status::Ok) {
      std::fprintf(stderr, "reader: status %d %s\n", int(r.status), r.detail.c_str());
      std::abort();
    }
    points[1] = list.Count();
  });
  std::printf("load average %s\n", bench::LoadAverage().c_str());
  h.measure(options.rounds);
  h.printTimes();
  std::printf("points in the list: %zu\n", points[1]);
  if (points[0] != points[1]) std::printf("different results: %zu and %zu points\n", points[0], points[1]);
  const bench::Ratio r = bench::RatioOf(h, "reader process", "in-process read");
  if (r.measured)
    std::printf("reader process / in-process: %.3f (quartiles of per-round ratios %.3f - %.3f)\n",
                r.ofMedians, r.low, r.high);
  std::printf("load average %s\n", bench::LoadAverage().c_str());
  std::filesystem::remove_all(dir);
}
