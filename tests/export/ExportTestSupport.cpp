/*
 * Supplies the export tests with a model, display options, a render request and a way to measure a
 * drawing. A request from DefaultRequest points at the one static model BundledModel loads on its
 * first call, so copies of the request stay valid for the whole run.
 */
#include "ExportTestSupport.h"

#include <cstdlib>
#include <string>

#include "model/ModelFile.h"

namespace kelmo::test {

const TObjectDataList& BundledModel() {
  static const TObjectDataList model = [] {
    TObjectDataList list;
    const auto result = loadModelFromFile(std::string(KELMO_SOURCE_DIR) + "/data/Kelmo.dat", list);
    // A fixture that failed to load ends the test program here, so no test can pass on an empty
    // drawing.
    if (!result || !result->ok || list.Count() < 100) std::abort();
    return list;
  }();
  return model;
}

DisplayOptions ModeNamed(const char* name) {
  const std::string n = name;
  DisplayOptions o;
  o.perspIndex = 2;
  o.dimIndex = n == "flat" ? 0 : 1;
  o.brilleIndex = n == "prism" ? 0 : n == "red-green" ? 1 : 2;
  // A stereo format of its own by its command-line name.
  if (const auto id = displayModeNamed(n); id && isStereoFormat(displayModeRow(*id))) {
    o.brilleIndex = 1;
    o.stereoFormat = id;
  }
  return o;
}

RenderRequest DefaultRequest(const DisplayOptions& options, int width, int height) {
  RenderRequest r;
  r.model = &BundledModel();
  r.options = options;
  r.pose = Pose{0, 0, 0, 140 + 180, -10, 0, 1.0};
  r.screenWidth = width;
  r.screenHeight = height;
  return r;
}

QRect DrawnExtent(const QImage& image, QRgb background) {
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y);
      const int diff = std::abs(qRed(c) - qRed(background)) + std::abs(qGreen(c) - qGreen(background)) +
                       std::abs(qBlue(c) - qBlue(background));
      // The three channel differences are summed: 32 in each gives 96 and is still background, 97
      // counts.
      if (diff > 96) box = box.united(QRect(x, y, 1, 1));
    }
  return box;
}

}  // namespace kelmo::test
