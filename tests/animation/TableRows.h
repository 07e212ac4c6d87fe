#pragma once
// A small animation table for tests: each row holds columns 1..7.
#include <array>
#include <initializer_list>
#include <vector>

#include "animation/FlightPath.h"

namespace kelmo::test {

using TableRow = std::array<double, 7>;  // x, y, z, Roll, Pitch, Yaw, Zoom

class TableRows : public CellSource {
 public:
  TableRows(std::initializer_list<TableRow> rows) : rows_(rows) {}
  int dataRowCount() const override { return static_cast<int>(rows_.size()); }
  double cellValue(int column, int row) const override { return rows_.at(row - 1).at(column - 1); }

 private:
  std::vector<TableRow> rows_;
};

inline TableRow At(double x, double y, double z) { return {x, y, z, 0, 0, 0, 1}; }

}  // namespace kelmo::test
