#include "animation/CellValue.h"

#include <cmath>

#include "animation/FixedPoint.h"
#include "model/NumberGrammar.h"

namespace kelmo {

double CellValue(const QString& text) {
  // A character beyond Latin-1 is never part of a number; checking it here keeps
  // toLatin1's '?' substitution from being what decides.
  for (const QChar c : text) {
    if (c.unicode() > 0xFF) return 0.0;
  }
  const QByteArray bytes = text.toLatin1();
  const double value =
      numberTextValue(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
  // A number beyond the range of a double ("1e999") holds no usable value; an
  // infinity would reach the renderer and be saved as text no reader accepts.
  return std::isfinite(value) ? value : 0.0;
}

QString cellTextFor(double value) { return QString::fromStdString(fixedPoint(value, 3)); }

}  // namespace kelmo
