// Draws a model file in four parallel views (side, top, front, oblique) into
// one PNG, each view framed like the viewer's picture at zoom 1 (26000 units
// span the height), to check a model by eye without the viewer.
//   model_preview MODEL.dat OUTPUT.png
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "fileio/ReadFile.h"
#include "model/ModelFile.h"

namespace {

struct ViewPoint {
  double h;
  double v;
};
using Projection = std::function<ViewPoint(const kelmo::TModelPoint&)>;

// Pen-up markers lift the pen; the last record is never drawn, as in the viewer.
void drawView(QPainter& painter, const kelmo::TObjectDataList& list, const QRect& frame,
              const Projection& project, const QString& title) {
  painter.setPen(QPen(Qt::gray, 1));
  painter.drawRect(frame.adjusted(0, 0, -1, -1));
  painter.drawText(frame.adjusted(6, 4, 0, 0), Qt::AlignLeft | Qt::AlignTop, title);
  const double scale = frame.height() / 26000.0;
  const QPointF centre = QRectF(frame).center();
  painter.setPen(QPen(Qt::white, 1));
  painter.setClipRect(frame);
  bool penDown = false;
  QPointF last;
  for (std::size_t i = 0; i + 1 < list.Count(); ++i) {
    if (list[i].isPenUp()) {
      penDown = false;
      continue;
    }
    const ViewPoint p = project(list[i]);
    const QPointF screen(centre.x() + p.h * scale, centre.y() - p.v * scale);
    if (penDown) painter.drawLine(last, screen);
    last = screen;
    penDown = true;
  }
  painter.setClipping(false);
}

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
  QImage image(2 * w, 2 * h, QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const double yaw = 35 * M_PI / 180, pitch = 25 * M_PI / 180;
  drawView(
      painter, list, QRect(0, 0, w, h),
      [](const kelmo::TModelPoint& p) {
        return ViewPoint{p.X, p.Z};
      },
      "side: x right, z up");
  drawView(
      painter, list, QRect(w, 0, w, h),
      [](const kelmo::TModelPoint& p) {
        return ViewPoint{p.X, p.Y};
      },
      "top: x right, y up");
  drawView(
      painter, list, QRect(0, h, w, h),
      [](const kelmo::TModelPoint& p) {
        return ViewPoint{-p.Y, p.Z};
      },
      "along x (zero angles): -y right, z up");
  drawView(
      painter, list, QRect(w, h, w, h),
      [&](const kelmo::TModelPoint& p) {
        const double hx = p.X * std::cos(yaw) - p.Y * std::sin(yaw);
        const double depth = p.X * std::sin(yaw) + p.Y * std::cos(yaw);
        return ViewPoint{hx, p.Z * std::cos(pitch) + depth * std::sin(pitch)};
      },
      "oblique");
  painter.end();
  if (!image.save(argv[2])) {
    std::fprintf(stderr, "model_preview: cannot write %s\n", argv[2]);
    return 1;
  }
  return result.ok ? 0 : 1;
}
