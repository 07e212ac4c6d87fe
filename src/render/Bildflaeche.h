#pragma once
// A drawing surface: an image control with an off-screen RGB32 bitmap. Like
// the classic image control, the bitmap is made at the first use of the
// canvas with the size the control has then.
#include <QImage>
#include <QWidget>

namespace kelmo {

class TBildflaeche : public QWidget {
  Q_OBJECT
 public:
  explicit TBildflaeche(QWidget* owner);

  bool hasCanvas() const { return !canvas_.isNull(); }
  QImage& canvas();  // made on first use at the control's size
  const QImage& picture() const { return canvas_; }

  // Plain source copy of the rectangle (0, 0, w, h) from another surface,
  // clipped to both bitmaps.
  void copyFrom(const TBildflaeche& source, int w, int h);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage canvas_;
};

}  // namespace kelmo
