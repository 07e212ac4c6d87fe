// kelmo-mesh-reader: the mesh library's reading in a process of its own (see
// MeshReaderProcess.h), started by the viewer for every mesh it opens.
#include "model/mesh/MeshReaderProcess.h"

int main(int argc, char** argv) {
  return kelmo::runMeshReader(
      argc, argv,
      [](const std::string& path, kelmo::TObjectDataList& list, const kelmo::LoadProgress& progress) {
        return kelmo::readMeshFile(path, list, progress);
      });
}
