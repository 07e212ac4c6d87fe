#pragma once
// Pictures while a drag turns a model too big to draw in time: every k-th
// polyline of the model, k chosen from how long the pictures take, so each
// stays near the time budget. The full model is drawn again at release.
#include <cstddef>
#include <vector>

#include "core/ModelPoint.h"

namespace kelmo {

// The polylines with index 0, k, 2k, ... of the model, each after a marker,
// with a marker at the end: drawn, they are exactly those polylines. A
// polyline is a run of points between markers (the points before the first
// marker are the first one).
TObjectDataList everyKthPolyline(const TObjectDataList& model, std::size_t k);

// The stride for the next drag picture, a power of two, after a picture that
// took `ms` drawn at stride `k`: the drawing time taken as proportional to
// the points drawn, k doubles or halves while the next picture would be off
// the budget by more than half.
std::size_t nextPreviewStride(std::size_t k, double ms, double budgetMs);

class DragPreview {
 public:
  static constexpr double kBudgetMs = 30;

  explicit DragPreview(double budgetMs = kBudgetMs) : budgetMs_(budgetMs) {}

  // What a drag picture of `model` draws: the model itself at stride 1,
  // else the subset, made once per stride and model.
  const TObjectDataList& model(const TObjectDataList& full);
  // How long a picture took: a full one (its stride is 1) or a drag picture.
  void fullPictureTook(double ms) { stride_ = nextPreviewStride(1, ms, budgetMs_); }
  void dragPictureTook(double ms) { stride_ = nextPreviewStride(stride_, ms, budgetMs_); }
  // The model changed: its subsets are gone.
  void forget();

  std::size_t stride() const { return stride_; }

 private:
  double budgetMs_;
  std::size_t stride_ = 1;
  const TObjectDataList* source_ = nullptr;
  std::size_t subsetStride_ = 0;
  TObjectDataList subset_;
};

}  // namespace kelmo
