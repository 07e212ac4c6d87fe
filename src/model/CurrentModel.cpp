/*
 * Moves a new model into the members, then runs the listeners one after another.
 */
#include "model/CurrentModel.h"

#include <utility>

namespace kelmo {

void CurrentModel::replace(TObjectDataList points, std::string source, ModelFaces faces) {
  points_ = std::move(points);
  faces_ = std::move(faces);
  source_ = std::move(source);
  // A listener must not call onChanged(): growing the vector would invalidate this loop's
  // iterators.
  for (const Listener& listener : listeners_) listener(*this);
}

void CurrentModel::onChanged(Listener listener) { listeners_.push_back(std::move(listener)); }

}  // namespace kelmo
