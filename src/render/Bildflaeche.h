#pragma once
// A drawing surface: an image control with an off-screen RGB32 bitmap. The
// bitmap is made at the first use of the canvas with the size the control
// has then, in the screen's own pixels: on a scaled screen (device pixel
// ratio 1.5 or 2) it has that many more pixels and is shown one to one, so
// the lines stay sharp. Mouse events go through it to the panel beneath.
#include <QImage>
#include <QWidget>

namespace kelmo {

class TBildflaeche : public QWidget {
  Q_OBJECT
 public:
  explicit TBildflaeche(QWidget* owner);

  bool hasCanvas() const { return !canvas_.isNull(); }
  QImage& canvas();  // made on first use at the control's size in device pixels
  const QImage& picture() const { return canvas_; }

  // Plain source copy of the rectangle (0, 0, w, h), in bitmap pixels, from
  // another surface, clipped to both bitmaps.
  void copyFrom(const TBildflaeche& source, int w, int h);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage canvas_;
};

}  // namespace kelmo
