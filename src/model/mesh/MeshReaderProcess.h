#pragma once
// The reader process's side of a guarded mesh read (the viewer's side is
// GuardedMeshRead.h): how it is started, where it reports progress and
// leaves its result.
//
//   kelmo-mesh-reader --memory BYTES --seconds S --parent PID [--no-faces] FILE
//
// (--no-faces: the result leaves the faces out)
// with the result's memfd as descriptor 3 and the write end of the progress
// pipe as 4. Progress is one byte per step, the fraction done in 255ths.
// Exit status 0: a result is in descriptor 3, whatever it says; the
// progress pipe is closed as soon as the result is complete.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/mesh/MeshReader.h"
#include "model/mesh/MeshReaderLimits.h"

namespace kelmo {

inline constexpr int kMeshResultFd = 3;
inline constexpr int kMeshProgressFd = 4;

struct MeshReaderArguments {
  MeshReaderLimits limits;
  pid_t parent = 0;
  std::string file;
  bool faces = true;
};

// The arguments after the program's name, and back.
std::vector<std::string> meshReaderArguments(const MeshReaderArguments& arguments);
std::optional<MeshReaderArguments> parseMeshReaderArguments(const std::vector<std::string>& arguments);

// The reading as a function, so a stand-in can take the library's place.
using MeshReadFunction = std::function<MeshReadResult(const std::string& path, TObjectDataList& list,
                                                      const LoadProgress& progress)>;

// The reader process's main: limits itself, reads the file with read and
// leaves the result. An allocation that fails anywhere, in the library too,
// gives an OutOfMemory result.
int runMeshReader(int argc, char** argv, const MeshReadFunction& read);

}  // namespace kelmo
