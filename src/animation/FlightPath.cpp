#include "animation/FlightPath.h"

#include <cmath>
#include <numbers>

namespace kelmo {
namespace {

constexpr int kColumnX = 1, kColumnY = 2, kColumnZ = 3;
constexpr int kColumnRoll = 4, kColumnPitch = 5, kColumnYaw = 6, kColumnZoom = 7;
constexpr double kModelUnitsPerTableUnit = 1000.0;
constexpr double kYawOffset = 180.0;

// Extended precision keeps the differences and squares of any two finite cell values
// finite and non-zero when they should be, so the exact comparisons below hold.
using Real = long double;
constexpr Real kPi = std::numbers::pi_v<Real>;

Real degrees(Real radians) { return radians * 180 / kPi; }

}  // namespace

void FlightPathAngles(const CellSource& table, int row, double& climb, double& heading) {
  const int rows = table.dataRowCount();
  // An inner row takes the direction from its two neighbours, not from its own position.
  const int p = row > 1 ? row - 1 : row;
  const int q = row < rows ? row + 1 : row;

  const Real x0 = table.cellValue(kColumnX, p), y0 = table.cellValue(kColumnY, p);
  const Real z0 = table.cellValue(kColumnZ, p);
  const Real x1 = table.cellValue(kColumnX, q), y1 = table.cellValue(kColumnY, q);
  const Real z1 = table.cellValue(kColumnZ, q);
  const Real dx = x1 - x0, dy = y1 - y0, dz = z1 - z0;

  Real headingDeg;
  if (dy == 0) {
    headingDeg = dx >= 0 ? 90 : -90;
  } else if (dy > 0) {
    headingDeg = 180 - degrees(std::atan(dx / dy));
  } else {
    headingDeg = -degrees(std::atan(dx / dy));
  }

  const Real h = std::sqrt(dx * dx + dy * dy);
  Real climbDeg;
  if (h == 0 && z1 == z0) {
    climbDeg = 0;
    headingDeg = 0;
  } else if (h == 0) {
    climbDeg = dz >= 0 ? 90 : -90;
  } else {
    climbDeg = degrees(std::atan(dz / h));
  }

  climb = static_cast<double>(climbDeg);
  heading = static_cast<double>(headingDeg);
}

Pose PoseFromTable(const CellSource& table, int row, bool alignWithFlightPath) {
  double climb = 0, heading = 0;
  if (alignWithFlightPath) FlightPathAngles(table, row, climb, heading);

  // Table x, y, z run right, away and up; the pose's X is depth, Y horizontal, Z vertical.
  Pose pose;
  pose.X = table.cellValue(kColumnY, row) * kModelUnitsPerTableUnit;
  pose.Y = table.cellValue(kColumnX, row) * kModelUnitsPerTableUnit;
  pose.Z = table.cellValue(kColumnZ, row) * kModelUnitsPerTableUnit;
  pose.Yaw = (table.cellValue(kColumnYaw, row) + kYawOffset) + heading;
  pose.Pitch = table.cellValue(kColumnPitch, row) + climb;
  pose.Roll = -table.cellValue(kColumnRoll, row);
  pose.Zoom = table.cellValue(kColumnZoom, row);
  return pose;
}

}  // namespace kelmo
