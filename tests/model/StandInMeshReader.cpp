// A reader process that misbehaves on purpose, started in the real reader's
// place: the file's first word says how.
//   crash     dies of a segmentation fault
//   loop      never ends and never reports
//   allocate  takes memory (untouched) until none is given; 4 GiB and still
//             going counts as a read that was never stopped
//   silent    ends well without leaving a result
//   garbage   leaves bytes that are no result
//   pid PATH  writes its process id to PATH, then never ends
//   points N  reports progress and gives N points
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <new>
#include <vector>

#include "model/mesh/MeshReaderProcess.h"

namespace {

kelmo::MeshReadResult misbehave(const std::string& path, kelmo::TObjectDataList& list,
                                const kelmo::LoadProgress& progress) {
  std::ifstream in(path);
  std::string word;
  in >> word;
  if (word == "crash") std::raise(SIGSEGV);
  if (word == "loop" || word == "pid") {
    if (word == "pid") {
      std::string where;
      in >> where;
      std::ofstream(where + ".part") << ::getpid() << '\n';
      std::rename((where + ".part").c_str(), where.c_str());  // whole or not there
    }
    volatile unsigned long spin = 0;
    for (;;) spin = spin + 1;
  }
  if (word == "allocate") {
    std::vector<std::unique_ptr<void, decltype(&std::free)>> blocks;
    for (int i = 0; i < 64; ++i) {
      void* block = std::malloc(std::size_t{64} << 20);
      if (block == nullptr) throw std::bad_alloc();  // as new does
      blocks.emplace_back(block, &std::free);
    }
  }
  if (word == "silent") std::_Exit(0);
  if (word == "garbage") {
    if (::write(kelmo::kMeshResultFd, "not a result at all, but long enough", 36) != 36) std::_Exit(1);
    std::_Exit(0);
  }
  if (word == "points") {
    std::size_t n = 0;
    in >> n;
    for (std::size_t i = 0; i < n; ++i) {
      kelmo::AddModelPoint(list, double(i), 2.0 * double(i), -double(i));
      if (i % 1000 == 0) progress(double(i) / double(n));
    }
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) { return kelmo::runMeshReader(argc, argv, misbehave); }
