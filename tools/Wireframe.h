#pragma once
// Building blocks for writing wireframe model files: points, polylines and
// the text form the viewer reads (three numbers per line, pen-up markers
// between polylines).
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace kelmo::tools {

struct Vec3 {
  double x = 0;
  double y = 0;
  double z = 0;
};

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(double s, Vec3 a) { return {s * a.x, s * a.y, s * a.z}; }
inline Vec3 lerp(Vec3 a, Vec3 b, double t) { return a + t * (b - a); }
inline Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double length(Vec3 a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }
inline Vec3 normalized(Vec3 a) { return (1.0 / length(a)) * a; }

inline constexpr double kPi = 3.14159265358979323846;

using Polyline = std::vector<Vec3>;

class Wireframe {
 public:
  // Polylines of fewer than two points draw nothing and are dropped.
  void add(Polyline line) {
    if (line.size() >= 2) lines_.push_back(std::move(line));
  }
  void segment(Vec3 a, Vec3 b) { add({a, b}); }
  // A closed polyline through the given corners.
  void loop(Polyline corners) {
    if (!corners.empty()) corners.push_back(corners.front());
    add(std::move(corners));
  }
  // A closed circle of n segments about centre, in the plane spanned by the
  // unit vectors u and v.
  void circle(Vec3 centre, Vec3 u, Vec3 v, double radius, int n) {
    add(circlePoints(centre, u, v, radius, n));
  }

  static Polyline circlePoints(Vec3 centre, Vec3 u, Vec3 v, double radius, int n) {
    Polyline points;
    for (int i = 0; i <= n; ++i) {
      const double a = 2 * kPi * i / n;
      points.push_back(centre + radius * std::cos(a) * u + radius * std::sin(a) * v);
    }
    return points;
  }

  const std::vector<Polyline>& lines() const { return lines_; }

  // The list starts with a marker: the viewer's pen starts at the corner of
  // the picture, and the marker keeps it from drawing a line from there.
  bool write(const std::string& path) const {
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    for (const Polyline& line : lines_) {
      std::fputs("99999 99999 99999\n", f);
      for (const Vec3& p : line) {
        std::fprintf(f, "%s %s %s\n", number(p.x).c_str(), number(p.y).c_str(), number(p.z).c_str());
      }
    }
    return std::fclose(f) == 0;
  }

 private:
  // One decimal at most, no trailing ".0", no "-0".
  static std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    std::string s = text;
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    if (s == "-0") s = "0";
    return s;
  }

  std::vector<Polyline> lines_;
};

}  // namespace kelmo::tools
