/*
 * Thins a model to every k-th polyline to keep drag pictures near a time budget: measured times
 * set the stride, and model() rebuilds its cached subset when stride or source differs.
 */
#include "render/DragPreview.h"

#include <utility>

namespace kelmo {

TObjectDataList everyKthPolyline(const TObjectDataList& model, std::size_t k) {
  TObjectDataList subset;
  if (k == 0) return subset;
  const TModelPoint marker{kPenUp, kPenUp, kPenUp};
  std::size_t polyline = 0;  // index of the polyline the next point belongs to
  bool inPolyline = false;
  for (std::size_t i = 0; i < model.Count(); ++i) {
    const TModelPoint& p = model[i];
    if (p.isPenUp()) {
      // Only the end of a run counts, so leading or repeated markers use up no index.
      if (inPolyline) ++polyline;
      inPolyline = false;
      continue;
    }
    if (!inPolyline) {
      inPolyline = true;
      if (polyline % k == 0) subset.Add(marker);
    }
    if (polyline % k == 0) subset.Add(p);
  }
  if (subset.Count() > 0) subset.Add(marker);
  return subset;
}

std::size_t nextPreviewStride(std::size_t k, double ms, double budgetMs) {
  if (k == 0) k = 1;
  // The time the next picture would take at stride k.
  double expected = ms;
  // With a 30 ms budget, 200 ms at stride 1 falls to 100, 50, then 25: stride 8.
  while (expected > 1.5 * budgetMs && k < (std::size_t{1} << 40)) {
    k *= 2;
    expected /= 2;
  }
  while (k > 1 && expected * 2 < 0.75 * budgetMs) {
    k /= 2;
    expected *= 2;
  }
  return k;
}

const TObjectDataList& DragPreview::model(const TObjectDataList& full) {
  if (stride_ <= 1) return full;
  // The source is compared by address, so a model changed in place needs forget() first.
  if (source_ != &full || subsetStride_ != stride_) {
    subset_ = everyKthPolyline(full, stride_);
    source_ = &full;
    subsetStride_ = stride_;
  }
  return subset_;
}

void DragPreview::forget() {
  source_ = nullptr;
  subsetStride_ = 0;
  subset_ = TObjectDataList();
  stride_ = 1;
}

}  // namespace kelmo
