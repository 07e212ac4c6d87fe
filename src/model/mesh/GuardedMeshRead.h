#pragma once
// Reading a mesh in a reader process of its own (MeshReaderProcess.h), so
// that whatever the mesh library does with the file - crash, loop for ever,
// take all memory - ends that process, never the viewer: its crash, its
// memory ceiling and its deadline become statuses of the result.
#include <string>

#include "model/mesh/MeshReader.h"
#include "model/mesh/MeshReaderLimits.h"

namespace kelmo {

struct MeshReaderCommand {
  std::string program;  // the reader's executable
  MeshReaderLimits limits;
  // Whether the faces come back too: only hidden lines and depth cue draw
  // through them, and a picture that uses neither need not carry them over.
  bool faces = true;
};

// kelmo-mesh-reader beside the running program (a build folder), else in the
// installed program's libexec folder; KELMO_MESH_READER names another one.
// The default limits.
MeshReaderCommand defaultMeshReaderCommand();

// Like readMeshFile. progress is asked at least every 20 ms while the
// reader runs; a false kills the reader at once and gives Cancelled. The
// reader never outlives the thread that calls this.
MeshReadResult readMeshGuarded(const std::string& path, TObjectDataList& list, const LoadProgress& progress,
                               const MeshReaderCommand& command);

}  // namespace kelmo
