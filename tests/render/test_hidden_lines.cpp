// Hidden lines and depth cue in pixel pictures, checked against a ray-cast
// reference of which edge points the faces hide.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "HiddenLineScenes.h"
#include "RenderTestSupport.h"
#include "model/ClosedParts.h"
#include "render/BandedRenderer.h"
#include "render/PostScriptWriter.h"
#include "render/Renderer.h"

namespace kelmo::test {
namespace {

RenderRequest SceneRequest(const TObjectDataList& model, const ModelFaces* faces, const Scene& scene,
                           DisplayOptions options) {
  RenderRequest request;
  request.model = &model;
  request.faces = faces;
  request.pose = scene.pose;
  request.options = options;
  request.screenWidth = kScenePicture;
  request.screenHeight = kScenePicture;
  return request;
}

QImage Draw(const RenderRequest& request) {
  QImage image(kScenePicture, kScenePicture, QImage::Format_RGB32);
  renderPicture(image, request, nullptr);
  return image;
}

// Whether picture `index` of the mode set the pixel: flat pictures are
// black on white; in red-green the first eye is red, the second green.
bool Ink(const QImage& image, int x, int y, bool anaglyph, int index) {
  const QRgb c = image.pixel(x, y);
  if (!anaglyph) return c != kWhite;
  return index == 1 ? qRed(c) > 0 : qGreen(c) > 0;
}

struct PictureCheck {
  int missing = 0;  // pixels of seen edge parts left out
  int shown = 0;    // pixels of hidden edge parts drawn
  int stray = 0;    // pixels of no edge at all
  int judgedSeen = 0, judgedHidden = 0;
};

// Each pixel a lone edge sets is judged by that edge's reference samples
// within one pixel of it: all seen, it must be set; all hidden and no seen
// point of any edge within two pixels, it must not be.
PictureCheck CheckPicture(const QImage& image, const Scene& scene, const DisplayOptions& options, int index) {
  const bool anaglyph = options.dimIndex != 0;
  const TObjectDataList model = SceneModel(scene);
  const PointProjector projector = SceneProjector(SceneRequest(model, nullptr, scene, options), index);
  const auto samples = ReferenceSamples(scene, projector);
  const int n = kScenePicture;
  std::vector<char> seenNear(static_cast<std::size_t>(n * n), 0), anyEdge(static_cast<std::size_t>(n * n), 0);
  for (const auto& edge : samples)
    for (const EdgeSample& s : edge) {
      if (!s.seen) continue;
      const int px = static_cast<int>(s.x), py = static_cast<int>(s.y);
      for (int y = std::max(0, py - 2); y <= std::min(n - 1, py + 2); ++y)
        for (int x = std::max(0, px - 2); x <= std::min(n - 1, px + 2); ++x) seenNear[y * n + x] = 1;
    }
  PictureCheck check;
  for (std::size_t e = 0; e < scene.edges.size(); ++e) {
    Scene lone = scene;
    lone.edges = {scene.edges[e]};
    const TObjectDataList loneModel = SceneModel(lone);
    DisplayOptions plain = options;
    plain.hiddenLines = plain.depthCue = false;
    const QImage alone = Draw(SceneRequest(loneModel, nullptr, scene, plain));
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        if (!Ink(alone, x, y, anaglyph, index)) continue;
        anyEdge[y * n + x] = 1;
        int seen = 0, hidden = 0;
        for (const EdgeSample& s : samples[e])
          if (std::abs(static_cast<int>(s.x) - x) <= 1 && std::abs(static_cast<int>(s.y) - y) <= 1)
            ++(s.seen ? seen : hidden);
        const bool set = Ink(image, x, y, anaglyph, index);
        if (seen > 0 && hidden == 0) {
          ++check.judgedSeen;
          if (!set) ++check.missing;
        } else if (hidden > 0 && seen == 0 && seenNear[y * n + x] == 0) {
          ++check.judgedHidden;
          if (set) ++check.shown;
        }
      }
  }
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      if (Ink(image, x, y, anaglyph, index) && anyEdge[y * n + x] == 0) ++check.stray;
  return check;
}

struct SceneCase {
  Scene (*make)();
  int whole, hidden, partly;  // edges of each kind in every eye
};

const SceneCase kScenes[] = {
    {CubeScene, 9, 3, 0},
    {OverlappingQuadsScene, 6, 0, 2},
    {BehindFaceScene, 4, 0, 1},
};

struct ViewCase {
  const char* name;
  bool anaglyph;
  bool vanishing;
};

const ViewCase kViews[] = {
    {"flat_parallel", false, false},
    {"flat_vanishing", false, true},
    {"redgreen_parallel", true, false},
    {"redgreen_vanishing", true, true},
};

DisplayOptions OptionsFor(const ViewCase& view) {
  DisplayOptions options = view.anaglyph ? Anaglyph(1) : Flat();
  options.perspIndex = view.vanishing ? 0 : 1;
  options.hiddenLines = true;
  return options;
}

class HiddenLines : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(HiddenLines, EachEyeDrawsWhatItsFacesLeaveInSight) {
  const SceneCase& sceneCase = kScenes[std::get<0>(GetParam())];
  const ViewCase& view = kViews[std::get<1>(GetParam())];
  const Scene scene = sceneCase.make();
  const TObjectDataList model = SceneModel(scene);
  const ModelFaces faces = SceneFaces(scene);
  const DisplayOptions options = OptionsFor(view);
  const QImage image = Draw(SceneRequest(model, &faces, scene, options));
  for (int index = 1; index <= (view.anaglyph ? 2 : 1); ++index) {
    SCOPED_TRACE("eye " + std::to_string(index));
    // The reference itself finds the edges the scene was made to show.
    const auto samples =
        ReferenceSamples(scene, SceneProjector(SceneRequest(model, &faces, scene, options), index));
    int whole = 0, hidden = 0, partly = 0;
    for (const auto& edge : samples) {
      const Seen verdict = EdgeVerdict(edge);
      ++(verdict == Seen::Whole ? whole : verdict == Seen::Hidden ? hidden : partly);
    }
    EXPECT_EQ(whole, sceneCase.whole);
    EXPECT_EQ(hidden, sceneCase.hidden);
    EXPECT_EQ(partly, sceneCase.partly);
    const PictureCheck check = CheckPicture(image, scene, options, index);
    EXPECT_EQ(check.missing, 0);
    EXPECT_EQ(check.shown, 0);
    EXPECT_EQ(check.stray, 0);
    EXPECT_GT(check.judgedSeen, 200);
    if (sceneCase.hidden + sceneCase.partly > 0) {
      EXPECT_GT(check.judgedHidden, 20);
    }
  }
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
  return std::string(kScenes[std::get<0>(info.param)].make().name) + "_" +
         kViews[std::get<1>(info.param)].name;
}

INSTANTIATE_TEST_SUITE_P(Scenes, HiddenLines,
                         ::testing::Combine(::testing::Range(0, 3), ::testing::Range(0, 4)), CaseName);

// A drag picture judges by faces at half resolution: near enough to read,
// a pixel or two off where a coarse pixel straddles a corner or a face's
// border, never stray ink.
TEST(HiddenLinesRoughFaces, KeepSeenEdgesWholeAndLeaveOutNearlyAllHidden) {
  for (const SceneCase& sceneCase : kScenes)
    for (const ViewCase& view : kViews) {
      const Scene scene = sceneCase.make();
      SCOPED_TRACE(std::string(scene.name) + " " + view.name);
      const TObjectDataList model = SceneModel(scene);
      const ModelFaces faces = SceneFaces(scene);
      const DisplayOptions options = OptionsFor(view);
      RenderRequest request = SceneRequest(model, &faces, scene, options);
      request.roughFaces = true;
      const QImage rough = Draw(request);
      for (int index = 1; index <= (view.anaglyph ? 2 : 1); ++index) {
        SCOPED_TRACE("eye " + std::to_string(index));
        const PictureCheck check = CheckPicture(rough, scene, options, index);
        EXPECT_LE(check.missing * 50, check.judgedSeen);
        EXPECT_EQ(check.stray, 0);
        EXPECT_GT(check.judgedSeen, 200);
        EXPECT_LE(check.shown * 10, check.judgedHidden);
      }
    }
}

// Our own format has no faces: whatever the choices, its pictures stay the
// same to the pixel in every display mode.
TEST(HiddenLinesWithoutFaces, DrawEveryModeAsBefore) {
  const Scene scene = CubeScene();
  const TObjectDataList model = SceneModel(scene);
  for (const ModeCase& mode : EveryDisplayMode()) {
    SCOPED_TRACE(mode.name);
    DisplayOptions chosen = mode.options;
    chosen.hiddenLines = chosen.depthCue = true;
    EXPECT_EQ(Draw(SceneRequest(model, nullptr, scene, chosen)),
              Draw(SceneRequest(model, nullptr, scene, mode.options)));
    const ModelFaces none;
    EXPECT_EQ(Draw(SceneRequest(model, &none, scene, chosen)),
              Draw(SceneRequest(model, nullptr, scene, mode.options)));
  }
}

// A random walk of `entries` entries with runs of markers of every length
// ending just before, at and just after many places a chunk of the walk
// could begin, and points with no picture (an overflowing value) just
// before others, after which the walk moves to the next point.
TObjectDataList LongWalk(std::size_t entries) {
  std::mt19937 random(11);
  std::uniform_real_distribution<double> step(-60, 60);
  std::uniform_int_distribution<int> before(0, 3), after(0, 2), markerEvery(0, 300);
  std::vector<char> marker(entries, 0);
  for (std::size_t at = 4096; at + 2 < entries; at += 4096) {
    const int from = before(random), to = after(random);
    for (std::size_t i = at - static_cast<std::size_t>(from); i < at + static_cast<std::size_t>(to); ++i)
      marker[i] = 1;
  }
  TObjectDataList model;
  AddModelPoint(model, kPenUp, kPenUp, kPenUp);
  double x = 0, y = 0, z = 0;
  for (std::size_t i = 1; i < entries; ++i) {
    if (marker[i] != 0 || markerEvery(random) == 0) {
      AddModelPoint(model, kPenUp, kPenUp, kPenUp);
      continue;
    }
    if (i % 12288 == 4095) {
      constexpr double kHuge = std::numeric_limits<double>::infinity();
      AddModelPoint(model, kHuge, kHuge, kHuge);
      continue;
    }
    x = std::clamp(x + step(random), -3000.0, 3000.0);
    y = std::clamp(y + step(random), -3000.0, 3000.0);
    z = std::clamp(z + step(random), -3000.0, 3000.0);
    AddModelPoint(model, x, y, z);
  }
  AddModelPoint(model, kPenUp, kPenUp, kPenUp);
  return model;
}

// The picture with hidden lines and a face that covers no pixel against the
// plain walk's picture of the same request.
void ExpectPlainPicture(const TObjectDataList& model, DisplayOptions options) {
  ModelFaces faces;
  faces.vertices = {{0, 0, 0}};
  faces.triangles = {{0, 0, 0}};
  options.hiddenLines = true;
  RenderRequest request = SceneRequest(model, &faces, CubeScene(), options);
  request.pose = Pose{};
  const QImage hidden = Draw(request);
  request.options.hiddenLines = false;
  QImage plain(kScenePicture, kScenePicture, QImage::Format_RGB32);
  RenderPictureSerial(plain, request);
  EXPECT_EQ(hidden, plain);
  // Lines were drawn, unless the mode's pens are its background.
  const DisplayMode mode = displayModeFor(options);
  if (mode.pen1 == mode.background && mode.pen2 == mode.background) return;
  QImage blank(kScenePicture, kScenePicture, QImage::Format_RGB32);
  blank.fill(mode.background);
  EXPECT_NE(plain, blank);
}

// A long walk is drawn in chunks side by side, and a chunk may begin inside
// a line, after a point that has no projection, or after a run of markers of
// any length. With a face that covers no pixel, every view draws exactly
// what one plain walk draws.
TEST(HiddenLinesLongWalk, ChunksDrawWhatOneWalkDraws) {
  const TObjectDataList model = LongWalk(1'000'000);
  for (const ViewCase& view : kViews) {
    SCOPED_TRACE(view.name);
    ExpectPlainPicture(model, OptionsFor(view));
  }
}

// Lines in one pen are drawn side by side from the walk: in every display
// mode and stereo format, each picture in its place, the same as one walk.
TEST(HiddenLinesLongWalk, EveryModeDrawsWhatOneWalkDraws) {
  const TObjectDataList model = LongWalk(100'000);
  std::vector<ModeCase> modes = EveryDisplayMode();
  for (const ModeCase& format : EveryStereoFormat()) modes.push_back(format);
  for (const ModeCase& mode : modes) {
    SCOPED_TRACE(mode.name);
    ExpectPlainPicture(model, mode.options);
  }
}

// A picture keeps nothing of the one before: after a box of many faces
// around it has hidden all of it, the cube alone is drawn as at first.
TEST(HiddenLinesOneAfterAnother, PictureKeepsNothingOfTheModelBefore) {
  const Scene cube = CubeScene();
  const TObjectDataList model = SceneModel(cube);
  const ModelFaces faces = SceneFaces(cube);
  Scene box{"box", {}, {}, {}, cube.pose};
  constexpr int kCells = 60;
  constexpr double kSide = 5000;
  // Each side of the box a grid of cells, two triangles each.
  for (int axis = 0; axis < 3; ++axis)
    for (const double at : {-kSide, kSide}) {
      const auto first = static_cast<std::uint32_t>(box.vertices.size());
      for (int i = 0; i <= kCells; ++i)
        for (int j = 0; j <= kCells; ++j) {
          std::array<double, 3> v{};
          v[static_cast<std::size_t>(axis)] = at;
          v[static_cast<std::size_t>((axis + 1) % 3)] = -kSide + 2 * kSide * i / kCells;
          v[static_cast<std::size_t>((axis + 2) % 3)] = -kSide + 2 * kSide * j / kCells;
          box.vertices.push_back(v);
        }
      const auto corner = [&](int i, int j) {
        return first + static_cast<std::uint32_t>(i * (kCells + 1) + j);
      };
      for (int i = 0; i < kCells; ++i)
        for (int j = 0; j < kCells; ++j) {
          box.triangles.push_back({corner(i, j), corner(i + 1, j), corner(i + 1, j + 1)});
          box.triangles.push_back({corner(i, j), corner(i + 1, j + 1), corner(i, j + 1)});
        }
    }
  const ModelFaces boxFaces = SceneFaces(box);
  for (const ViewCase& view : kViews) {
    SCOPED_TRACE(view.name);
    const DisplayOptions options = OptionsFor(view);
    const QImage first = Draw(SceneRequest(model, &faces, cube, options));
    const QImage blank = Draw(SceneRequest(model, &boxFaces, cube, options));
    const QImage again = Draw(SceneRequest(model, &faces, cube, options));
    EXPECT_EQ(again, first);
    // The box hid every line of the cube.
    EXPECT_NE(blank, first);
    QImage empty(kScenePicture, kScenePicture, QImage::Format_RGB32);
    empty.fill(blank.pixel(0, 0));
    EXPECT_EQ(blank, empty);
  }
}

// Faces of a closed part that turn away from an eye outside it are left
// out. A closed cube, wound either way round, draws what it draws with
// every face kept, in every view and each eye, and so agrees with the
// reference.
TEST(HiddenLinesClosedParts, ClosedCubeDrawsWhatEveryFaceDraws) {
  for (const bool insideOut : {false, true})
    for (const ViewCase& view : kViews) {
      const Scene scene = ClosedCubeScene(insideOut);
      SCOPED_TRACE(std::string(scene.name) + " " + view.name);
      const TObjectDataList model = SceneModel(scene);
      const ModelFaces every = SceneFaces(scene);
      ModelFaces closed = every;
      findClosedParts(closed);
      ASSERT_EQ(closed.closedBounds.size(), 1u);
      const DisplayOptions options = OptionsFor(view);
      const QImage image = Draw(SceneRequest(model, &closed, scene, options));
      EXPECT_EQ(image, Draw(SceneRequest(model, &every, scene, options)));
      for (int index = 1; index <= (view.anaglyph ? 2 : 1); ++index) {
        SCOPED_TRACE("eye " + std::to_string(index));
        const PictureCheck check = CheckPicture(image, scene, options, index);
        EXPECT_EQ(check.missing, 0);
        EXPECT_EQ(check.shown, 0);
        EXPECT_EQ(check.stray, 0);
        EXPECT_GT(check.judgedHidden, 20);
      }
    }
}

// The quad's corners run anticlockwise seen from +x, and the eye is on the
// -x side (the edge behind the quad lies at +x). Marked as a closed part
// with its outside at +x, the quad turns away from every eye and hides
// nothing; with its outside at -x, it hides as an unmarked face does.
TEST(HiddenLinesClosedParts, FacesTurnedAwayFromTheEyeAreLeftOut) {
  const Scene scene = BehindFaceScene();
  const TObjectDataList model = SceneModel(scene);
  const ModelFaces every = SceneFaces(scene);
  for (const ViewCase& view : kViews) {
    SCOPED_TRACE(view.name);
    const DisplayOptions options = OptionsFor(view);
    const QImage hidden = Draw(SceneRequest(model, &every, scene, options));
    const QImage whole = Draw(SceneRequest(model, nullptr, scene, options));
    ASSERT_NE(hidden, whole);
    for (const std::int8_t side : {1, -1}) {
      ModelFaces marked = every;
      marked.sides.assign(marked.triangles.size(), side);
      marked.closedBounds = {{{0, -3000, -3000}, {0, 3000, 3000}}};
      EXPECT_EQ(Draw(SceneRequest(model, &marked, scene, options)), side > 0 ? whole : hidden) << int{side};
    }
  }
}

// A vanishing point's eye inside a closed box sees every side from inside,
// turned away: the box keeps all its faces and hides the edge beyond it.
// In a parallel view the eye is outside, and the near side hides it.
TEST(HiddenLinesClosedParts, EyeInsideAClosedPartKeepsItsFaces) {
  const Scene scene = EyeInsideBoxScene();
  const TObjectDataList model = SceneModel(scene);
  const ModelFaces every = SceneFaces(scene);
  ModelFaces closed = every;
  findClosedParts(closed);
  ASSERT_EQ(closed.closedBounds.size(), 1u);
  for (const ViewCase& view : kViews) {
    SCOPED_TRACE(view.name);
    const DisplayOptions options = OptionsFor(view);
    const QImage image = Draw(SceneRequest(model, &closed, scene, options));
    EXPECT_EQ(image, Draw(SceneRequest(model, &every, scene, options)));
    for (int index = 1; index <= (view.anaglyph ? 2 : 1); ++index) {
      SCOPED_TRACE("eye " + std::to_string(index));
      const auto samples =
          ReferenceSamples(scene, SceneProjector(SceneRequest(model, &closed, scene, options), index));
      EXPECT_EQ(EdgeVerdict(samples[0]), Seen::Hidden);
      const PictureCheck check = CheckPicture(image, scene, options, index);
      EXPECT_EQ(check.shown, 0);
      EXPECT_EQ(check.stray, 0);
      EXPECT_GT(check.judgedHidden, 20);
    }
  }
}

// One edge running straight away from the eye, beside a face that hides
// nothing: along it, from its near end to its far end, each eye's pen fades
// steadily from full to about a quarter.
TEST(DepthCue, FadesAlongAnEdgeRunningAway) {
  Scene scene{"away", {}, {}, {}, {}};
  scene.vertices = {
      {-4000, -4000, -2000}, {4000, 1000, 2500}, {0, 3000, -3000}, {0, 3500, -3000}, {0, 3000, -2500}};
  scene.triangles = {{2, 3, 4}};
  scene.edges = {{0, 1}};
  scene.pose.Zoom = 1.5;
  const TObjectDataList model = SceneModel(scene);
  const ModelFaces faces = SceneFaces(scene);
  struct Case {
    const char* name;
    DisplayOptions options;
    int index;
  };
  DisplayOptions flat = Flat(), redGreen = Anaglyph(1);
  for (DisplayOptions* o : {&flat, &redGreen}) o->depthCue = true;
  DisplayOptions vanishing = flat;
  vanishing.perspIndex = 0;
  DisplayOptions both = redGreen;
  both.hiddenLines = true;
  const Case cases[] = {
      {"flat", flat, 1},          {"flat vanishing", vanishing, 1},  {"red eye", redGreen, 1},
      {"green eye", redGreen, 2}, {"red eye hidden lines", both, 1}, {"green eye hidden lines", both, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage image = Draw(SceneRequest(model, &faces, scene, c.options));
    const bool anaglyph = c.options.dimIndex != 0;
    // Strength of the pen at each pixel: the contrast with the background.
    auto strength = [&](QRgb colour) {
      if (!anaglyph) return 255 - qRed(colour);
      return c.index == 1 ? qRed(colour) : qGreen(colour);
    };
    const auto samples =
        ReferenceSamples(scene, SceneProjector(SceneRequest(model, &faces, scene, c.options), c.index));
    std::vector<int> along;  // the pixels of the edge in order from the near end
    std::pair<int, int> last{-1, -1};
    for (const EdgeSample& s : samples[0]) {
      const std::pair<int, int> at{static_cast<int>(s.x), static_cast<int>(s.y)};
      if (at == last) continue;
      last = at;
      const QRgb colour = image.pixel(at.first, at.second);
      if (strength(colour) > 0) along.push_back(strength(colour));
    }
    ASSERT_GT(along.size(), 50u);
    EXPECT_GE(along.front(), 250);
    EXPECT_NEAR(along.back(), 64, 6);
    for (std::size_t i = 1; i < along.size(); ++i) EXPECT_LE(along[i], along[i - 1]) << i;
  }
}

// kelmo.ps is the model's list of lines: hidden lines and depth cue change
// the picture drawn with it, never the page.
TEST(HiddenLinesPostScript, PageKeepsEveryLineWhileThePictureHides) {
  const Scene scene = CubeScene();
  const TObjectDataList model = SceneModel(scene);
  const ModelFaces faces = SceneFaces(scene);
  QTemporaryDir dir;
  DisplayOptions chosen = Flat();
  chosen.hiddenLines = chosen.depthCue = true;
  auto pageOf = [&](const DisplayOptions& options, const QString& name, QImage& image) {
    PostScriptWriter writer(dir.filePath(name));
    image = QImage(kScenePicture, kScenePicture, QImage::Format_RGB32);
    EXPECT_TRUE(renderPicture(image, SceneRequest(model, &faces, scene, options), &writer));
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  };
  QImage plainPicture, chosenPicture;
  const QByteArray plain = pageOf(Flat(), QStringLiteral("plain.ps"), plainPicture);
  const QByteArray page = pageOf(chosen, QStringLiteral("chosen.ps"), chosenPicture);
  EXPECT_FALSE(plain.isEmpty());
  EXPECT_EQ(page, plain);
  EXPECT_NE(chosenPicture, plainPicture);
  EXPECT_EQ(chosenPicture, Draw(SceneRequest(model, &faces, scene, chosen)))
      << "the same picture as without a page";
}

}  // namespace
}  // namespace kelmo::test
