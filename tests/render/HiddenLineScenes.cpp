/*
 * Builds small scenes of triangles and edges and works out by ray casting which points of each
 * edge a face hides. A scene function fills in vertices, triangles, edges and pose; SceneModel and
 * SceneFaces then turn the same scene into a renderer's input, while ReferenceSamples tests points
 * along its edges against the triangles. EdgeVerdict reduces one edge's samples to a single
 * answer. Samples come out in the order of scene.edges, so an index means the same edge in both.
 */
#include "HiddenLineScenes.h"

#include <cmath>
#include <utility>

#include "render/ProjectionInline.h"
#include "render/RenderWalk.h"

namespace kelmo::test {
namespace {

using Vec = std::array<double, 3>;
Vec Sub(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec Cross(const Vec& a, const Vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double Dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// View coordinates (depth, horizontal, vertical) of a model point.
Vec ViewOf(const PointProjector& projector, const Vec& p) {
  TModelPoint m;
  m.SetCoordinates(p[0], p[1], p[2]);
  const ProjectedPoint q = projector.project(m);
  return {q.d, q.h, q.v};
}

// Whether the triangle crosses the segment from `from` to `to` strictly
// between them (Moeller-Trumbore), away from `to` itself.
bool Crosses(const Vec& from, const Vec& to, const Vec& a, const Vec& b, const Vec& c) {
  const Vec dir = Sub(to, from), e1 = Sub(b, a), e2 = Sub(c, a);
  const Vec p = Cross(dir, e2);
  const double det = Dot(e1, p);
  // A ray nearly parallel to the face counts as a miss. The limit grows with the square of the
  // ray's length, so for a ray of 1e7 the sine of its angle to a right-angled triangle must reach
  // about 1e-5.
  if (std::fabs(det) < 1e-12 * Dot(dir, dir) * std::sqrt(Dot(e1, e1) * Dot(e2, e2))) return false;
  const Vec s = Sub(from, a);
  const double u = Dot(s, p) / det;
  // The borders belong to the triangle, so a ray through the diagonal shared by a quad's two
  // halves still hits.
  if (u < 0 || u > 1) return false;
  const Vec q = Cross(s, e1);
  const double v = Dot(dir, q) / det;
  if (v < 0 || u + v > 1) return false;
  const double t = Dot(e2, q) / det;
  // t is the fraction of the way to the sample. The margin keeps a face from hiding the edges that
  // lie on it: on a ray of length 1e7 it is one unit of depth.
  return t > 0 && t < 1 - 1e-7;
}

}  // namespace

Scene CubeScene() {
  Scene s{"cube", {}, {}, {}, {}};
  // Bit 0 of the index picks the side in x, bit 1 in y and bit 2 in z: corner 5 is (3000, -3000,
  // 3000).
  for (int i = 0; i < 8; ++i)
    s.vertices.push_back({i & 1 ? 3000.0 : -3000.0, i & 2 ? 3000.0 : -3000.0, i & 4 ? 3000.0 : -3000.0});
  const std::uint32_t quads[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                     {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
  for (const auto& q : quads) {
    s.triangles.push_back({q[0], q[1], q[2]});
    s.triangles.push_back({q[2], q[3], q[0]});  // windings mixed on purpose
  }
  // Joins corners that differ in one bit, from the one with the bit clear, which gives each of the
  // 12 edges once. The face diagonals differ in two bits and stay out.
  for (std::uint32_t i = 0; i < 8; ++i)
    for (std::uint32_t bit = 1; bit < 8; bit <<= 1)
      if ((i & bit) == 0) s.edges.emplace_back(i, i | bit);
  s.pose.Yaw = 35;
  s.pose.Pitch = 25;
  s.pose.Roll = 10;
  s.pose.Zoom = 1.5;
  return s;
}

Scene OverlappingQuadsScene() {
  Scene s{"quads", {}, {}, {}, {}};
  // Front quad nearer the eye (smaller depth), the back one shifted up and right.
  s.vertices = {{-2000, -3000, -3000}, {-2000, 1000, -3000}, {-2000, 1000, 1000}, {-2000, -3000, 1000},
                {2000, -1000, -1000},  {2000, 3000, -1000},  {2000, 3000, 3000},  {2000, -1000, 3000}};
  // The front quad's normals point along +x and the back quad's along -x; Crosses takes a face
  // from either side.
  s.triangles = {{0, 1, 2}, {0, 2, 3}, {4, 6, 5}, {4, 7, 6}};
  s.edges = {{0, 1}, {1, 2}, {2, 3}, {0, 3}, {4, 5}, {5, 6}, {6, 7}, {4, 7}};
  s.pose.Yaw = 8;
  s.pose.Pitch = -6;
  s.pose.Zoom = 1.5;
  return s;
}

Scene BehindFaceScene() {
  Scene s{"behind", {}, {}, {}, {}};
  s.vertices = {{0, -3000, -3000}, {0, 3000, -3000},   {0, 3000, 3000},
                {0, -3000, 3000},  {2500, -6000, 500}, {2500, 0, -500}};
  s.triangles = {{0, 1, 2}, {0, 2, 3}};
  // Before the pose turns it, the free edge 4-5 passes the quad's border y = -3000 exactly
  // halfway, on its way from y = -6000 to 0.
  s.edges = {{0, 1}, {1, 2}, {2, 3}, {0, 3}, {4, 5}};
  s.pose.Yaw = 12;
  s.pose.Pitch = 9;
  s.pose.Zoom = 1.5;
  return s;
}

namespace {

// Each face wound so that its normal points away from the middle of the
// corners (anticlockwise seen from outside), or towards it.
void WindAround(Scene& s, bool insideOut) {
  Vec middle{0, 0, 0};
  for (const Vec& v : s.vertices)
    for (int k = 0; k < 3; ++k) middle[k] += v[k] / static_cast<double>(s.vertices.size());
  for (auto& t : s.triangles) {
    const Vec& a = s.vertices[t[0]];
    // Positive when the normal points away from the middle, which holds as a test only while the
    // middle lies inside a convex body. Swapping two corners flips the normal: the cube's triangle
    // 0, 1, 3 faces inwards and becomes 0, 3, 1 for the outward winding.
    const double out = Dot(Cross(Sub(s.vertices[t[1]], a), Sub(s.vertices[t[2]], a)), Sub(a, middle));
    if ((out < 0) != insideOut) std::swap(t[1], t[2]);
  }
}

}  // namespace

Scene ClosedCubeScene(bool insideOut) {
  Scene s = CubeScene();
  s.name = insideOut ? "inside_out_cube" : "closed_cube";
  WindAround(s, insideOut);
  return s;
}

Scene EyeInsideBoxScene() {
  Scene s{"eye_inside_box", {}, {}, {}, {}};
  // The view's depth runs along x (no turn), and the eye of a vanishing
  // point is at depth -75000.
  const double low[3] = {-100000, -100000, -100000}, high[3] = {40000, 100000, 100000};
  for (int i = 0; i < 8; ++i)
    s.vertices.push_back({i & 1 ? high[0] : low[0], i & 2 ? high[1] : low[1], i & 4 ? high[2] : low[2]});
  const std::uint32_t quads[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                     {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
  for (const auto& q : quads) {
    s.triangles.push_back({q[0], q[1], q[2]});
    s.triangles.push_back({q[2], q[3], q[0]});
  }
  // Wound before the free edge's ends are added, so that the middle is that of the eight box
  // corners alone.
  WindAround(s, false);
  s.vertices.push_back({60000, -2000, 500});
  s.vertices.push_back({60000, 2000, 900});
  // Only the free edge is listed, so the box hides without being judged itself. The edge's x of
  // 60000 is past the far wall at 40000.
  s.edges = {{8, 9}};
  s.pose.Zoom = 1.5;
  return s;
}

TObjectDataList SceneModel(const Scene& scene) {
  TObjectDataList list;
  for (const auto& [a, b] : scene.edges) {
    AddModelPoint(list, kPenUp, kPenUp, kPenUp);
    for (const auto i : {a, b})
      AddModelPoint(list, scene.vertices[i][0], scene.vertices[i][1], scene.vertices[i][2]);
  }
  // A walk like ReferencePicture's stops with one entry left over; the closing marker is that
  // entry, so the last edge still gets its line.
  AddModelPoint(list, kPenUp, kPenUp, kPenUp);
  return list;
}

ModelFaces SceneFaces(const Scene& scene) {
  ModelFaces faces;
  faces.vertices = scene.vertices;
  faces.triangles = scene.triangles;
  return faces;
}

PointProjector SceneProjector(const RenderRequest& request, int index) {
  return render_detail::PictureProjector(request, displayModeFor(request.options), kScenePicture,
                                         kScenePicture, index);
}

std::vector<std::vector<EdgeSample>> ReferenceSamples(const Scene& scene, const PointProjector& projector) {
  constexpr int kSamples = 1500;
  std::vector<std::vector<EdgeSample>> out;
  for (const auto& [ia, ib] : scene.edges) {
    const Vec& a = scene.vertices[ia];
    const Vec& b = scene.vertices[ib];
    std::vector<EdgeSample> samples;
    // Both ends are included, giving 1501 samples. They are evenly spaced on the model's edge, not
    // on the screen, where a vanishing point bunches them.
    for (int k = 0; k <= kSamples; ++k) {
      const double t = static_cast<double>(k) / kSamples;
      const Vec p{a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), a[2] + t * (b[2] - a[2])};
      TModelPoint m;
      m.SetCoordinates(p[0], p[1], p[2]);
      const ProjectedPoint q = projector.project(m);
      // Ray and triangles are compared in view coordinates, where the pose is already applied and
      // a smaller depth is nearer the eye.
      const Vec at{q.d, q.h, q.v};
      // The eye: a point for a vanishing point, far along the depth axis for a parallel view.
      const Vec eye = projector.vanishing() ? Vec{-kEyeDistance, 0, 0} : Vec{q.d - 1e7, q.h, q.v};
      bool seen = true;
      for (const auto& tri : scene.triangles)
        if (Crosses(eye, at, ViewOf(projector, scene.vertices[tri[0]]),
                    ViewOf(projector, scene.vertices[tri[1]]), ViewOf(projector, scene.vertices[tri[2]])))
          seen = false;
      samples.push_back({q.sx, q.sy, seen});
    }
    out.push_back(std::move(samples));
  }
  return out;
}

Seen EdgeVerdict(const std::vector<EdgeSample>& samples) {
  std::size_t seen = 0, judged = 0;
  // Leaves out a fiftieth at each end, where the edge meets other faces and the answer hangs on
  // rounding: of 1501 samples, 30 to 1470 are judged.
  const std::size_t margin = samples.size() / 50;
  for (std::size_t i = margin; i + margin < samples.size(); ++i, ++judged) seen += samples[i].seen ? 1 : 0;
  // Tested first, so an edge without samples counts as Whole.
  if (seen == judged) return Seen::Whole;
  if (seen == 0) return Seen::Hidden;
  return Seen::Partly;
}

}  // namespace kelmo::test
