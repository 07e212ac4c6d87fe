// Writes the wireframe spacecraft that Kelmo shows by default.
//   make_model OUTPUT.dat
// Axes: x along the hull (nose at +x), y to the left, z up; the model is
// centred near the origin because the viewer turns it about the origin.
// 26000 units span the picture height at zoom 1, so every point stays
// within 13000 units of the origin and the ship fills the picture at any
// orientation.
#include <cmath>
#include <cstdio>
#include <vector>

#include "Wireframe.h"

namespace kelmo::tools {
namespace {

const Vec3 kX{1, 0, 0};
const Vec3 kY{0, 1, 0};
const Vec3 kZ{0, 0, 1};

struct Station {
  double x;
  double r;
};

// A point on a surface of revolution about the x axis.
Vec3 onHull(double x, double r, double angleDeg, double y0 = 0, double z0 = 0) {
  const double a = angleDeg * kPi / 180;
  return {x, y0 + r * std::cos(a), z0 + r * std::sin(a)};
}

// Rings at every station and longerons joining them: the wireframe of a
// body of revolution about the x axis, centred at (y0, z0).
void bodyOfRevolution(Wireframe& w, const std::vector<Station>& stations, int ringSegments, int longerons,
                      double y0 = 0, double z0 = 0) {
  for (const Station& s : stations) {
    if (s.r > 1) w.circle({s.x, y0, z0}, kY, kZ, s.r, ringSegments);
  }
  for (int i = 0; i < longerons; ++i) {
    Polyline line;
    for (const Station& s : stations) line.push_back(onHull(s.x, s.r, 360.0 * i / longerons, y0, z0));
    w.add(line);
  }
}

void hull(Wireframe& w) {
  std::vector<Station> s;
  // Nose: an ogive from the tip at x = 10800 back to the cockpit section.
  for (double t : {1.0, 0.96, 0.9, 0.8, 0.66, 0.48, 0.26, 0.0}) {
    s.push_back({7400 + 3400 * t, 1700 * std::pow(1 - t * t, 0.7)});
  }
  s.push_back({6000, 1760});
  s.push_back({4800, 1760});
  // A narrow neck and the bulkhead of the main hull.
  s.push_back({4500, 1450});
  s.push_back({4300, 1450});
  s.push_back({4200, 2300});
  for (int i = 1; i <= 10; ++i) s.push_back({4200 - 860.0 * i, 2300});
  s.push_back({-5400, 2100});
  s.push_back({-6300, 1750});
  s.push_back({-6900, 1450});
  s.push_back({-7000, 900});
  bodyOfRevolution(w, s, 48, 24);
}

// A row of windows on the upper half of the cockpit section.
void cockpitWindows(Wireframe& w) {
  const double r = 1775;
  for (double a = 52.5; a < 130; a += 15) {
    w.loop({onHull(6150, r, a), onHull(6150, r, a + 10), onHull(6850, r - 230, a + 10),
            onHull(6850, r - 230, a)});
  }
}

// Cargo hatches on the upper flanks of the main hull, following its curve.
void hatches(Wireframe& w) {
  const double r = 2330;
  for (double centre : {35.0, 145.0}) {
    for (double x0 : {600.0, 2200.0}) {
      const double x1 = x0 + 1400;
      Polyline outline;
      for (double a = centre - 20; a <= centre + 20.5; a += 5) outline.push_back(onHull(x0, r, a));
      for (double a = centre + 20; a >= centre - 20.5; a -= 5) outline.push_back(onHull(x1, r, a));
      w.loop(outline);
      w.segment(onHull((x0 + x1) / 2, r, centre - 20), onHull((x0 + x1) / 2, r, centre + 20));
    }
  }
}

// Attitude-control thruster quads around the cockpit section: a small box
// on the hull with four nozzles pointing fore, aft and to both sides.
void rcsQuads(Wireframe& w) {
  for (double a : {0.0, 90.0, 180.0, 270.0}) {
    const double rad = a * kPi / 180;
    const Vec3 out{0, std::cos(rad), std::sin(rad)};
    const Vec3 side{0, -std::sin(rad), std::cos(rad)};
    const Vec3 c = Vec3{5400, 0, 0} + 1960.0 * out;
    const double s = 160;
    w.loop({c + s * kX + s * side, c + s * kX - s * side, c - s * kX - s * side, c - s * kX + s * side});
    w.segment(c - 200.0 * out + s * kX, c + s * kX);
    w.segment(c - 200.0 * out - s * kX, c - s * kX);
    for (const Vec3 dir : {kX, -1.0 * kX, side, -1.0 * side}) w.segment(c + s * dir, c + (s + 220) * dir);
  }
}

void mainEngine(Wireframe& w) {
  std::vector<Station> bell;
  for (double t : {0.0, 0.12, 0.28, 0.46, 0.66, 0.85, 1.0})
    bell.push_back({-7000 - 3800 * t, 650 + 1150 * std::pow(t, 0.55)});
  bodyOfRevolution(w, bell, 32, 16);
}

// Four steering thrusters on the tapered stern, between the arrays and fins.
void thrusters(Wireframe& w) {
  for (double a : {45.0, 135.0, 225.0, 315.0}) {
    const Vec3 c = onHull(0, 2150, a);
    std::vector<Station> bell;
    for (double t : {0.0, 0.3, 0.65, 1.0}) bell.push_back({-6300 - 2000 * t, 280 + 420 * std::pow(t, 0.6)});
    bodyOfRevolution(w, bell, 16, 8, c.y, c.z);
    // Struts from the thruster's top ring to the hull.
    for (double da : {-25.0, 25.0}) {
      const Vec3 top = onHull(-6300, 280, a + 180 + da, c.y, c.z);
      w.segment(top, onHull(-5600, 2000, a + da / 3));
    }
  }
}

// One solar array wing along +y (side = 1) or -y (side = -1): a box truss
// with a rotary joint at the hull and two gridded panels tilted about it.
void solarWing(Wireframe& w, double side) {
  const double xb = -600, y0 = 2300, y1 = 9800, half = 150;
  const double tilt = 20 * kPi / 180;
  for (double yj : {2500.0, 2900.0}) w.circle({xb, side * yj, 0}, kX, kZ, 420, 24);
  for (double dx : {-half, half}) {
    for (double dz : {-half, half}) w.segment({xb + dx, side * y0, dz}, {xb + dx, side * y1, dz});
  }
  for (double dx : {-half, half}) {
    Polyline zigzag;
    int k = 0;
    for (double y = 2900; y <= y1 + 1; y += 500, ++k)
      zigzag.push_back({xb + dx, side * y, (k % 2 ? half : -half)});
    w.add(zigzag);
  }
  const int cellsAcross = 4, cellsAlong = 8;
  const double py0 = 3100, py1 = y1;
  for (double sign : {-1.0, 1.0}) {
    auto panelPoint = [&](int i, int j) {
      const double d = sign * (250 + 3000.0 * i / cellsAcross);
      return Vec3{xb + d * std::cos(tilt), side * (py0 + (py1 - py0) * j / cellsAlong), d * std::sin(tilt)};
    };
    for (int i = 0; i <= cellsAcross; ++i) {
      Polyline line;
      for (int j = 0; j <= cellsAlong; ++j) line.push_back(panelPoint(i, j));
      w.add(line);
    }
    for (int j = 0; j <= cellsAlong; ++j) {
      Polyline line;
      for (int i = 0; i <= cellsAcross; ++i) line.push_back(panelPoint(i, j));
      w.add(line);
    }
    // Yokes holding the panel's inner edge to the truss.
    for (int j = 0; j <= cellsAlong; j += 4) {
      const Vec3 edge = panelPoint(0, j);
      w.segment(edge, {xb + sign * half, edge.y, 0});
    }
  }
}

// Radiator fins above (up = 1) and below (up = -1) the stern, ribbed.
void radiator(Wireframe& w, double up) {
  const Vec3 rootAft{-4300, 0, up * 2300}, rootFore{-700, 0, up * 2300};
  const Vec3 tipAft{-4000, 0, up * 5600}, tipFore{-1700, 0, up * 5600};
  w.loop({rootAft, rootFore, tipFore, tipAft});
  for (int i = 1; i < 7; ++i) {
    const double t = i / 7.0;
    w.segment(lerp(rootAft, rootFore, t), lerp(tipAft, tipFore, t));
  }
  for (int i = 1; i < 4; ++i) {
    const double t = i / 4.0;
    w.segment(lerp(rootAft, tipAft, t), lerp(rootFore, tipFore, t));
  }
}

// A parabolic dish on a mast above the forward hull, looking up and ahead.
void dishAntenna(Wireframe& w) {
  const Vec3 base{2600, 0, 2300}, vertex{2600, 0, 4200};
  w.segment(base, vertex);
  w.segment(vertex, {3300, 0, 2300});
  const Vec3 axis = normalized({0.6, 0, 0.8});
  const Vec3 u = normalized(cross(axis, kY));
  const double radius = 1700, depth = 500, focal = radius * radius / (4 * depth);
  auto dishPoint = [&](double rho, double angle) {
    return vertex + (rho * rho / (4 * focal)) * axis + rho * std::cos(angle) * u + rho * std::sin(angle) * kY;
  };
  for (int ring = 1; ring <= 5; ++ring) {
    Polyline line;
    for (int k = 0; k <= 36; ++k) line.push_back(dishPoint(radius * ring / 5, 2 * kPi * k / 36));
    w.add(line);
  }
  for (int rib = 0; rib < 12; ++rib) {
    Polyline line;
    for (int k = 0; k <= 5; ++k) line.push_back(dishPoint(radius * k / 5, 2 * kPi * rib / 12));
    w.add(line);
  }
  const Vec3 focus = vertex + focal * axis;
  for (int leg = 0; leg < 3; ++leg) w.segment(dishPoint(radius, 2 * kPi * leg / 3 + kPi / 2), focus);
  w.circle(focus, u, kY, 160, 12);
}

// A probe ahead of the nose and a directional aerial below the hull.
void masts(Wireframe& w) {
  w.segment({10800, 0, 0}, {12300, 0, 0});
  w.circle({11400, 0, 0}, kY, kZ, 220, 12);
  w.segment({11900, -320, 0}, {11900, 320, 0});
  w.segment({11900, 0, -320}, {11900, 0, 320});
  const double xm = -2600;
  w.segment({xm, 0, -2300}, {xm, 0, -4400});
  double half = 750;
  for (double z = -2800; z >= -4400; z -= 400, half -= 90) w.segment({xm, -half, z}, {xm, half, z});
}

Wireframe spacecraft() {
  Wireframe w;
  hull(w);
  cockpitWindows(w);
  hatches(w);
  rcsQuads(w);
  mainEngine(w);
  thrusters(w);
  solarWing(w, 1);
  solarWing(w, -1);
  radiator(w, 1);
  radiator(w, -1);
  dishAntenna(w);
  masts(w);
  return w;
}

}  // namespace
}  // namespace kelmo::tools

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.dat\n", argv[0]);
    return 2;
  }
  if (!kelmo::tools::spacecraft().write(argv[1])) {
    std::fprintf(stderr, "make_model: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
