#include "model/CurrentModel.h"

#include <utility>

namespace kelmo {

void CurrentModel::replace(TObjectDataList points, std::string source) {
  points_ = std::move(points);
  source_ = std::move(source);
  for (const Listener& listener : listeners_) listener(*this);
}

void CurrentModel::onChanged(Listener listener) { listeners_.push_back(std::move(listener)); }

}  // namespace kelmo
