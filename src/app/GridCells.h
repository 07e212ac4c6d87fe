#pragma once
// The editor's table as the pose rules read it.
#include "animation/FlightPath.h"
#include "app/Kelmo1.h"

namespace kelmo {

class GridCells : public CellSource {
 public:
  explicit GridCells(const THauptformular& window) : window_(window) {}
  int dataRowCount() const override { return window_.gridRowCount() - 1; }
  double cellValue(int column, int row) const override { return window_.CellValue(column, row); }

 private:
  const THauptformular& window_;
};

}  // namespace kelmo
