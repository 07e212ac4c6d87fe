#pragma once
// The pose of one animation-table row, optionally turned along the path.
#include "core/Pose.h"

namespace kelmo {

// Read access to the table's data rows (1..dataRowCount()), columns 1..7:
// x, y, z, Roll, Pitch, Yaw, Zoom, each already through CellValue.
class CellSource {
 public:
  virtual ~CellSource() = default;
  virtual int dataRowCount() const = 0;
  virtual double cellValue(int column, int row) const = 0;
};

void FlightPathAngles(const CellSource& table, int row, double& climb, double& heading);

Pose PoseFromTable(const CellSource& table, int row, bool alignWithFlightPath);

}  // namespace kelmo
