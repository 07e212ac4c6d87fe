#pragma once
// The model the program shows, owned in one place so it can be replaced
// while the program runs. Load the new points anywhere, then swap them in:
//
//   TObjectDataList points;
//   loadModelFromFile(path, points);           // or any other reader
//   model.replace(std::move(points), path);   // the window opens files through openModelFile()
//
// points() always refers to the same object, so a reference taken once sees
// every later model; listeners added with onChanged() run after each
// replace(), in the order they were added, with the new model in place.
#include <functional>
#include <string>
#include <vector>

#include "core/ModelFaces.h"
#include "core/ModelPoint.h"

namespace kelmo {

class CurrentModel {
 public:
  using Listener = std::function<void(const CurrentModel&)>;

  const TObjectDataList& points() const { return points_; }
  // A mesh's faces, replaced together with its points; none for our own format.
  const ModelFaces& faces() const { return faces_; }
  // Where the points came from (a file name), empty when not known.
  const std::string& source() const { return source_; }

  void replace(TObjectDataList points, std::string source = {}, ModelFaces faces = {});
  void onChanged(Listener listener);

 private:
  TObjectDataList points_;
  ModelFaces faces_;
  std::string source_;
  std::vector<Listener> listeners_;
};

}  // namespace kelmo
