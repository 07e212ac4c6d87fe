#pragma once
// What a mesh reader process may take: an address-space ceiling, a deadline
// and no core file, so a hostile file ends the reader, never the viewer or
// the machine.
#include <sys/types.h>
#include <cstdint>

namespace kelmo {

struct MeshReaderLimits {
  std::uint64_t memoryBytes = 0;  // address space the reader may add to what it starts with
  double seconds = 0;             // wall clock from start to result
};

// min(8 GiB, half the physical memory): a mesh the viewer can draw needs far
// less (a 6M-triangle STL reads in under 2 GB), and the other half of the
// memory stays for the viewer, which holds the result, and for the rest of
// the machine. Two minutes: the largest meshes read here take seconds.
MeshReaderLimits defaultMeshReaderLimits();

// Called by the reader process on itself before it opens the file: the
// ceiling, CPU time as a second deadline, no core file, and death with the
// thread that started it (parent is its process id, so a reader whose
// parent is already gone ends at once). False when a limit cannot be set.
bool applyMeshReaderLimits(const MeshReaderLimits& limits, pid_t parent);

}  // namespace kelmo
