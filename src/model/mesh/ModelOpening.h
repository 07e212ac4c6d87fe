#pragma once
// Opening a model file of any kind the viewer reads: a mesh by its name's
// extension, anything else in our own model format. Nothing here touches
// the current model: the caller puts the result in place only when it is ok.
#include <string>

#include "core/ModelPoint.h"
#include "model/mesh/MeshReader.h"

namespace kelmo {

struct OpenedModel {
  enum class Status { Ok, Failed, Cancelled };
  Status status = Status::Ok;
  std::string message;  // for Failed: one sentence naming the file, UTF-8
  TObjectDataList points;
  bool mesh = false;  // read as a mesh (and fitted), not in our format
};

// shownName is the file as the user gave it, for the message. progress is
// asked between steps; our own format reads too fast to be worth stopping,
// so only meshes end early on a false.
OpenedModel openModel(const std::string& path, const std::string& shownName,
                      const LoadProgress& progress = {});

}  // namespace kelmo
