// Draws a model file in four parallel views (side, top, front, oblique) into
// one PNG, each view drawn by the viewer's renderer as a flat picture at
// zoom 1 (26000 units span the height), to check a model by eye without the
// viewer.
//   model_preview MODEL.dat OUTPUT.png
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>

#include "core/ViewRequest.h"
#include "fileio/ReadFile.h"
#include "model/ModelFile.h"
#include "render/ViewRender.h"

namespace {

struct PreviewView {
  double yaw;
  double pitch;
  double roll;
  const char* title;
};

// Angles in degrees; with all three zero the renderer looks along x.
constexpr PreviewView kViews[] = {
    {-90, 0, 0, "side: x right, z up"},
    {-90, 0, 90, "top: x right, y up"},
    {0, 0, 0, "along x (zero angles): -y right, z up"},
    {-55, 20, 15, "oblique"},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s MODEL.dat OUTPUT.png\n", argv[0]);
    return 2;
  }
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  const kelmo::FileContent bytes = kelmo::readWholeFile(argv[1]);
  if (!bytes.ok()) {
    std::fprintf(stderr, "model_preview: cannot read %s: %s\n", argv[1], bytes.reason().c_str());
    return 1;
  }
  kelmo::TObjectDataList list;
  const kelmo::ModelLoadResult result = kelmo::LoadModelFile(bytes.bytes, list);
  if (!result.ok) {
    std::fprintf(stderr, "model_preview: line %zu: not a number: %s\n", result.line, result.token.c_str());
  }

  const int w = 640, h = 480;
  kelmo::ViewRequest view;
  view.options.dimIndex = 0;    // flat picture
  view.options.perspIndex = 1;  // parallel
  view.picture = {w, h};
  view.screen = {w, h};
  QImage image(2 * w, 2 * h, QImage::Format_RGB32);
  QPainter painter(&image);
  for (int i = 0; i < 4; ++i) {
    view.pose.Yaw = kViews[i].yaw;
    view.pose.Pitch = kViews[i].pitch;
    view.pose.Roll = kViews[i].roll;
    QImage picture(w, h, QImage::Format_RGB32);
    kelmo::renderView(picture, view, list, nullptr);
    const QRect frame((i % 2) * w, (i / 2) * h, w, h);
    painter.drawImage(frame.topLeft(), picture);
    painter.setPen(QPen(Qt::gray, 1));
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    painter.drawText(frame.adjusted(6, 4, 0, 0), Qt::AlignLeft | Qt::AlignTop, kViews[i].title);
  }
  painter.end();
  if (!image.save(argv[2])) {
    std::fprintf(stderr, "model_preview: cannot write %s\n", argv[2]);
    return 1;
  }
  return result.ok ? 0 : 1;
}
