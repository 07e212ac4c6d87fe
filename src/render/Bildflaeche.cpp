/*
 * Callers draw into a widget's bitmap through canvas() or fill it from another surface with
 * copyFrom(), and paintEvent() puts it on screen; neither schedules a repaint.
 */
#include "render/Bildflaeche.h"

#include <algorithm>
#include <cstring>

#include <QPainter>
#include <QtMath>

namespace kelmo {

TBildflaeche::TBildflaeche(QWidget* owner) : QWidget(owner) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  resize(100, 100);
}

QImage& TBildflaeche::canvas() {
  // Only a null bitmap is made here, so a later resize of the control leaves its size alone.
  if (canvas_.isNull()) {
    const qreal ratio = devicePixelRatioF();
    // Rounded up to cover the last partial pixel: width 101 at ratio 1.5 gives 152 columns.
    canvas_ = QImage(qCeil(width() * ratio), qCeil(height() * ratio), QImage::Format_RGB32);
    canvas_.setDevicePixelRatio(ratio);
    canvas_.fill(qRgb(255, 255, 255));  // a new bitmap starts blank, never with stale memory
  }
  return canvas_;
}

void TBildflaeche::copyFrom(const TBildflaeche& source, int w, int h) {
  // An empty source leaves the target as it was, without making its bitmap.
  if (!source.hasCanvas()) return;
  QImage& target = canvas();
  const QImage& from = source.canvas_;
  w = std::min({w, target.width(), from.width()});
  h = std::min({h, target.height(), from.height()});
  if (w <= 0 || h <= 0) return;
  if (from.depth() != 32 || target.depth() != 32) {  // someone replaced a bitmap: let Qt convert
    QPainter painter(&target);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, from, 0, 0, w, h);
    return;
  }
  const auto rowBytes = static_cast<std::size_t>(w) * 4;
  // Row by row, since the bitmaps' widths, and so their strides, may differ.
  for (int y = 0; y < h; ++y) std::memcpy(target.scanLine(y), from.constScanLine(y), rowBytes);
}

void TBildflaeche::paintEvent(QPaintEvent*) {
  if (canvas_.isNull()) return;
  QPainter painter(this);
  painter.drawImage(0, 0, canvas_);
}

}  // namespace kelmo
