/*
 * Supplies the icons of the file buttons and of the program, asking the desktop theme first. For a
 * button the fallback is a small picture painted here; for the program it is a bundled resource
 * file, and an empty icon when there is none.
 */
#include "app/ButtonIcons.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#ifdef KELMO_ICON_RESOURCE
// Outside any namespace, as the resource's init function requires.
static void loadIconResource() { Q_INIT_RESOURCE(icons); }
#endif

namespace kelmo {

namespace {

// The draw functions use fixed coordinates made for this side, up to 23, so another value would
// crop the pictures or leave a margin, not scale them.
constexpr int kSide = 24;

// A sheet of paper with a folded corner, the base of all three pictures.
void drawSheet(QPainter& p) {
  QPainterPath sheet;
  sheet.moveTo(5, 2);
  sheet.lineTo(14, 2);
  sheet.lineTo(19, 7);
  sheet.lineTo(19, 22);
  sheet.lineTo(5, 22);
  sheet.closeSubpath();
  p.setPen(QPen(QColor(60, 60, 60), 1));
  p.setBrush(Qt::white);
  p.drawPath(sheet);
  p.drawPolyline(QPolygonF({QPointF(14, 2), QPointF(14, 7), QPointF(19, 7)}));
}

void drawNew(QPainter& p) {
  drawSheet(p);
  // The three strokes cross at (11, 14) and form a star on the sheet.
  p.setPen(QPen(QColor(220, 160, 0), 2));
  p.drawLine(QPointF(8, 11), QPointF(14, 17));
  p.drawLine(QPointF(14, 11), QPointF(8, 17));
  p.drawLine(QPointF(11, 10), QPointF(11, 18));
}

// Starts without the sheet: the back of the folder comes first, then the lighter front, which must
// be drawn last to cover its lower part.
void drawOpen(QPainter& p) {
  p.setPen(QPen(QColor(120, 90, 20), 1));
  p.setBrush(QColor(240, 200, 90));
  p.drawPolygon(QPolygonF(
      {QPointF(2, 6), QPointF(9, 6), QPointF(11, 8), QPointF(20, 8), QPointF(20, 20), QPointF(2, 20)}));
  p.setBrush(QColor(250, 220, 120));
  p.drawPolygon(QPolygonF({QPointF(5, 11), QPointF(23, 11), QPointF(20, 20), QPointF(2, 20)}));
}

void drawSave(QPainter& p) {
  p.setPen(QPen(QColor(30, 40, 90), 1));
  p.setBrush(QColor(70, 90, 170));
  p.drawRect(QRectF(3, 3, 18, 18));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(6, 3, 12, 7));
  p.setBrush(QColor(200, 200, 200));
  p.drawRect(QRectF(7, 14, 10, 7));
}

QIcon drawnIcon(FileButtonPicture picture) {
  QPixmap pixmap(kSide, kSide);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  switch (picture) {
    case FileButtonPicture::New:
      drawNew(p);
      break;
    case FileButtonPicture::Open:
      drawOpen(p);
      break;
    case FileButtonPicture::Save:
      drawSave(p);
      break;
  }
  // Painting must end before the icon takes the pixmap, which should not be copied while a painter
  // is active on it.
  p.end();
  return QIcon(pixmap);
}

const char* themeName(FileButtonPicture picture) {
  switch (picture) {
    case FileButtonPicture::New:
      return "document-new";
    case FileButtonPicture::Open:
      return "document-open";
    case FileButtonPicture::Save:
      return "document-save";
  }
  return "";
}

}  // namespace

QIcon fileButtonIcon(FileButtonPicture picture) {
  // The fallback is an ordinary argument, so it is painted on every call, even when the theme has
  // the icon.
  return QIcon::fromTheme(QString::fromLatin1(themeName(picture)), drawnIcon(picture));
}

QIcon programIcon() {
#ifdef KELMO_ICON_RESOURCE
  // The static's initialiser registers the resource once, on the first call, before the paths
  // below are looked up.
  static const bool loaded = (loadIconResource(), true);
  (void)loaded;
#endif
  QIcon icon = QIcon::fromTheme(QStringLiteral("kelmo"));
  if (!icon.isNull()) return icon;
  for (const char* resource : {":/icons/kelmo.svg", ":/icons/kelmo.png"}) {
    // The file is checked first because an icon made from a missing file does not count as null.
    if (QFile::exists(QString::fromLatin1(resource))) return QIcon(QString::fromLatin1(resource));
  }
  return {};
}

}  // namespace kelmo
