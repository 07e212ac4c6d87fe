/*
 * Builds the inputs of the benchmarks: random or repeated polylines, torus meshes, their text
 * forms, and the request and pixel polylines that drawing cases work on. Each random generator
 * seeds its own engine, so equal arguments give equal models with the same standard library.
 * RepeatModel first sends its shapes through FrameRequest, ProjectPolylines and MeanSegmentPixels
 * to learn their size on screen. Both torus functions walk the same TorusGrid, so the mesh and the
 * text describe the same triangles.
 */
#include "BenchModel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>

#include "model/ClosedParts.h"
#include "model/mesh/Wireframe.h"
#include "render/Projection.h"

namespace kelmo::bench {
namespace {

// That makes 63 segments in a full polyline.
constexpr int kPointsPerPolyline = 64;
constexpr double kBox = 12000;  // model units from the origin
// 50 px at S = 1080 / 26000, divided by pi/4, the mean shortening of a random
// direction seen from one side.
constexpr double kMeanStep = 50.0 / (1080.0 / 26000.0) / (std::numbers::pi / 4);

// Folds a value back into the box by mirroring it at the wall it crossed: 12500 becomes 11500. One
// fold is enough because the longest step here, 1.5 * kMeanStep, is about 2300 units, far less
// than the box.
double Reflect(double v) {
  if (v > kBox) return 2 * kBox - v;
  if (v < -kBox) return -2 * kBox - v;
  return v;
}

}  // namespace

TObjectDataList GenerateModel(std::size_t segments, unsigned seed) {
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> where(-kBox, kBox), unit(-1, 1),
      length(0.5 * kMeanStep, 1.5 * kMeanStep);
  TObjectDataList model;
  model.reserve(segments + segments / (kPointsPerPolyline - 1) + 3);
  std::size_t made = 0;
  while (made < segments) {
    AddModelPoint(model, kPenUp, kPenUp, kPenUp);
    double x = where(random), y = where(random), z = where(random);
    AddModelPoint(model, x, y, z);
    // made counts segments, and the last polyline stops as soon as the total is reached: 100
    // segments become one polyline of 63 and one of 37.
    for (int i = 1; i < kPointsPerPolyline && made < segments; ++i, ++made) {
      double dx, dy, dz, n2;
      // Keeping only vectors inside the unit ball makes all directions equally likely, which a
      // plain cube would not. The lower bound keeps the division by the length below away from
      // zero.
      do {
        dx = unit(random), dy = unit(random), dz = unit(random);
        n2 = dx * dx + dy * dy + dz * dz;
      } while (n2 > 1 || n2 < 1e-6);
      const double s = length(random) / std::sqrt(n2);
      x = Reflect(x + dx * s), y = Reflect(y + dy * s), z = Reflect(z + dz * s);
      AddModelPoint(model, x, y, z);
    }
  }
  AddModelPoint(model, kPenUp, kPenUp, kPenUp);
  return model;
}

std::string ModelText(const TObjectDataList& model) {
  std::string text;
  text.reserve(model.Count() * 26);
  char buf[64];
  for (std::size_t i = 0; i < model.Count(); ++i) {
    const TModelPoint& p = model[i];
    for (double v : {p.X, p.Y, p.Z}) {
      // Coordinates are rounded to one decimal, 12.34 to 12.3, while markers are written without
      // any. to_chars adds no terminating zero, so the end comes from r.ptr.
      const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, p.isPenUp() ? 0 : 1);
      text.append(buf, r.ptr);
      text.push_back(' ');
    }
    // Replaces the blank after the third number.
    text.back() = '\n';
  }
  return text;
}

TObjectDataList GenerateClippingModel(std::size_t segments, unsigned seed) {
  // At zoom 300 the picture's half height, 540 px, is 540 / (300 * 1080 / 26000) = 43 units.
  constexpr double kHalf = 2 * 43 * 1920.0 / 1080.0;
  std::mt19937_64 random(seed);
  // kHalf is about 153 units, twice the picture's half width of 43 * 1920 / 1080 = 76. Points are
  // drawn independently of each other, so consecutive ones usually lie far apart.
  std::uniform_real_distribution<double> where(-kHalf, kHalf);
  TObjectDataList model;
  model.reserve(segments + segments / (kPointsPerPolyline - 1) + 3);
  for (std::size_t made = 0; made < segments;) {
    AddModelPoint(model, kPenUp, kPenUp, kPenUp);
    AddModelPoint(model, where(random), where(random), where(random));
    for (int i = 1; i < kPointsPerPolyline && made < segments; ++i, ++made)
      AddModelPoint(model, where(random), where(random), where(random));
  }
  AddModelPoint(model, kPenUp, kPenUp, kPenUp);
  return model;
}

std::size_t SegmentCount(const TObjectDataList& model) {
  std::size_t n = 0;
  // A segment needs two neighbouring points with no marker among them. Starting at 1 gives 0 for
  // an empty model or a single point.
  for (std::size_t i = 1; i < model.Count(); ++i) n += !model[i].isPenUp() && !model[i - 1].isPenUp();
  return n;
}

TObjectDataList RepeatModel(const TObjectDataList& shapes, std::size_t segments, double meanPixels) {
  // The shapes' own mean in the frame pose gives the scale.
  const RenderRequest probe = FrameRequest(shapes, false, 1920, 1080);
  const double own = MeanSegmentPixels(ProjectPolylines(shapes, probe, 1920, 1080, 1));
  // FrameRequest selects the parallel projection, where lengths on screen grow in proportion to
  // the model, so one factor is enough: shapes averaging 10 pixels are scaled by 5 to reach 50.
  // Shapes without any visible length keep their size.
  const double scale = own > 0 ? meanPixels / own : 1;
  // At least 1, or the loop below would never end for shapes without a segment.
  const std::size_t perCopy = std::max<std::size_t>(1, SegmentCount(shapes));
  std::mt19937_64 random(77);
  std::uniform_real_distribution<double> where(-kBox, kBox);
  TObjectDataList model;
  model.reserve((segments / perCopy + 1) * (shapes.Count() + 1));
  // Only whole copies are made, so the total can exceed the request: 1000 segments from shapes of
  // 300 take four copies, 1200 in all.
  for (std::size_t made = 0; made < segments; made += perCopy) {
    const double ox = where(random), oy = where(random), oz = where(random);
    // Keeps the last point of one copy from being joined to the first of the next, even if the
    // shapes do not begin with a marker.
    AddModelPoint(model, kPenUp, kPenUp, kPenUp);
    for (std::size_t i = 0; i < shapes.Count(); ++i) {
      const TModelPoint& p = shapes[i];
      if (p.isPenUp()) {
        model.Add(p);
      } else {
        AddModelPoint(model, ox + p.X * scale, oy + p.Y * scale, oz + p.Z * scale);
      }
    }
  }
  AddModelPoint(model, kPenUp, kPenUp, kPenUp);
  return model;
}

RenderRequest FrameRequest(const TObjectDataList& model, bool redGreen, int screenWidth, int screenHeight) {
  RenderRequest r;
  // Only the address is stored, so the model must outlive the request and its copies.
  r.model = &model;
  r.options.dimIndex = redGreen ? 1 : 0;
  r.options.brilleIndex = 1;
  r.options.perspIndex = 1;
  r.pose.Yaw = 210;
  r.pose.Pitch = 20;
  r.pose.Roll = -10;
  r.pose.Zoom = 1;
  r.screenWidth = screenWidth;
  r.screenHeight = screenHeight;
  return r;
}

std::vector<std::vector<QPoint>> ProjectPolylines(const TObjectDataList& model, const RenderRequest& request,
                                                  int surfaceWidth, int surfaceHeight, int index) {
  const DisplayMode mode = displayModeFor(request.options);
  const Pose& pose = request.pose;
  // The same index goes into the yaw and the frame, as both must belong to one picture.
  const ViewMatrixEntries m = ViewMatrix(StereoYaw(pose.Yaw, mode.pictures, index), pose.Pitch, pose.Roll);
  const PictureFrameValues frame = PictureFrame(surfaceWidth, surfaceHeight, request.screenWidth,
                                                request.screenHeight, mode.stacked, index, false, pose.Zoom);
  const ProjectionMode projection =
      request.options.perspIndex == 1 ? ProjectionMode::Parallel : ProjectionMode::VanishingPoint;
  std::vector<std::vector<QPoint>> out;
  for (std::size_t i = 0; i < model.Count(); ++i) {
    if (model[i].isPenUp()) {
      out.emplace_back();
      continue;
    }
    const ProjectedPoint p = ProjectPoint(m, pose.X, pose.Y, pose.Z, projection, frame, model[i]);
    // Points join the polyline opened by the latest marker, so a model must begin with one: back()
    // needs an element.
    out.back().emplace_back(static_cast<int>(p.px), static_cast<int>(p.py));
  }
  // A marker at the end of the model has opened a polyline that got no points. Empty ones further
  // up stay in the result.
  if (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

double MeanSegmentPixels(const std::vector<std::vector<QPoint>>& polylines) {
  double sum = 0;
  std::size_t n = 0;
  for (const auto& line : polylines) {
    for (std::size_t i = 1; i < line.size(); ++i, ++n) {
      const QPoint d = line[i] - line[i - 1];
      sum += std::hypot(d.x(), d.y());
    }
  }
  // The mean is taken over segments, not polylines, so long polylines weigh more; without segments
  // it is 0 instead of 0 / 0.
  return n == 0 ? 0 : sum / n;
}

namespace {

template <class Corner, class Quad>
void TorusGrid(int rings, int segments, Corner&& corner, Quad&& quad) {
  const double pi = std::numbers::pi;
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < segments; ++j) {
      // The tube has radius 1 and its centre circle radius 3 around the Y axis. Corner (i, j) is
      // reported as number i * segments + j, and all corners come before the first quad, so
      // callers can look them up.
      const double u = 2 * pi * i / rings, v = 2 * pi * j / segments;
      corner(Vertex{(3 + std::cos(v)) * std::cos(u), std::sin(v), (3 + std::cos(v)) * std::sin(u)});
    }
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < segments; ++j) {
      const auto at = [&](int a, int b) {
        // The remainders close the surface by joining the last ring and segment to the first: in a
        // 4 x 3 grid at(4, 0) is corner 0 and at(3, 3) is corner 9.
        return static_cast<std::uint32_t>(((a % rings) * segments) + (b % segments));
      };
      quad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
    }
}

}  // namespace

BenchMesh GenerateTorusMesh(int rings, int segments) {
  WireframeBuilder builder;
  std::vector<std::uint32_t> index;
  // index translates the grid's corner numbers into those the builder returns, which need not be
  // the same.
  TorusGrid(
      rings, segments, [&](const Vertex& v) { index.push_back(builder.vertex(v)); },
      [&](std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        builder.edge(index[a], index[b]);
        builder.edge(index[b], index[c]);
        // The diagonal belongs to both triangles, a-b-c and a-c-d, but is given once per quad.
        builder.edge(index[c], index[a]);
        builder.edge(index[c], index[d]);
        builder.edge(index[d], index[a]);
        builder.triangle(index[a], index[b], index[c]);
        builder.triangle(index[a], index[c], index[d]);
      });
  const Wireframe wire = std::move(builder).finish();
  const MeshFit fit = fitOf(wire);
  BenchMesh mesh;
  // Polylines and faces get the same fit, or they would no longer lie on each other.
  appendPolylines(wire, fit, mesh.points);
  mesh.faces = facesOf(wire, fit);
  findClosedParts(mesh.faces);
  return mesh;
}

std::string TorusObjText(int rings, int segments) {
  std::string text;
  char line[128];
  TorusGrid(
      rings, segments,
      [&](const Vertex& v) {
        text.append(line, static_cast<std::size_t>(
                              std::snprintf(line, sizeof line, "v %.6f %.6f %.6f\n", v[0], v[1], v[2])));
      },
      [&](std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        // OBJ counts vertices from 1. In a 4 x 3 grid the first quad has corners 0, 3, 4, 1 and is
        // written as "f 1 4 5" and "f 1 5 2".
        text.append(
            line, static_cast<std::size_t>(std::snprintf(line, sizeof line, "f %u %u %u\nf %u %u %u\n", a + 1,
                                                         b + 1, c + 1, a + 1, c + 1, d + 1)));
      });
  return text;
}

}  // namespace kelmo::bench
