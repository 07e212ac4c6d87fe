/*
 * Turns the layers of a vector picture into the text of an SVG or PDF document, held in memory.
 * Both writers paint the background first, then go through the layers in order, setting clip,
 * blending and pen colour before the lines. Polylines pass through visibleLines with the same
 * enlarged box, and numbers through the same short formatting, so the two documents show the same
 * geometry. The PDF writer also compresses its page content and records byte offsets for the
 * closing table.
 */
#include "export/VectorFile.h"

#include <charconv>
#include <string>
#include <vector>

#include "export/VisibleLines.h"

namespace kelmo {
namespace {

// Lines are kept up to a picture's size beyond each edge: a stroke there can
// still not reach the page, and every coordinate stays short.
QRectF KeptBox(const VectorPicture& picture) {
  // For a picture 800 wide, x is kept from -800 to 1600, which is one width on either side.
  return QRectF(-picture.width, -picture.height, 3.0 * picture.width, 3.0 * picture.height);
}

// Two decimals, trailing zeros dropped: a hundredth of a pixel is far below
// what any reader shows.
void AppendNumber(std::string& out, double value) {
  // to_chars ignores the locale, so the decimal mark is a point everywhere; a decimal comma would
  // break both formats. There are always two decimals, so dropping zeros stops at the point: 12.50
  // gives "12.5" and 100.00 gives "100".
  char digits[64];
  const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 2);
  std::string_view text(digits, static_cast<std::size_t>(result.ptr - digits));
  while (text.back() == '0') text.remove_suffix(1);
  if (text.back() == '.') text.remove_suffix(1);
  // Tiny negative values round to this: -0.001 is printed as "-0.00" and trimmed to "-0".
  if (text == "-0") text = "0";
  out.append(text);
}

// Alpha is dropped. The buffer holds exactly '#', six digits and the closing zero.
std::string HexColour(QRgb c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", qRed(c), qGreen(c), qBlue(c));
  return text;
}

// PDF operators follow their operands, and colour parts run from 0 to 1: pure red with "rg" gives
// "1 0 0 rg". Lower-case rg sets the fill colour, upper-case RG the stroke colour.
void AppendPdfColour(std::string& out, QRgb c, const char* op) {
  AppendNumber(out, qRed(c) / 255.0);
  out += ' ';
  AppendNumber(out, qGreen(c) / 255.0);
  out += ' ';
  AppendNumber(out, qBlue(c) / 255.0);
  out += ' ';
  out += op;
  out += '\n';
}

}  // namespace

QByteArray svgDocument(const VectorPicture& picture) {
  const std::string w = std::to_string(picture.width), h = std::to_string(picture.height);
  std::string out;
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h + "\" viewBox=\"0 0 " +
         w + " " + h + "\">\n";
  out += "<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"" + HexColour(picture.background) + "\"/>\n";
  int clips = 0;
  for (const VectorLayer& layer : picture.layers) {
    std::string clip;
    if (!layer.clip.isEmpty()) {
      // The counter keeps ids unique within the document (half1, half2), since each group refers
      // to its clip path by id.
      clip = "half" + std::to_string(++clips);
      out += "<clipPath id=\"" + clip + "\"><rect x=\"";
      AppendNumber(out, layer.clip.x());
      out += "\" y=\"";
      AppendNumber(out, layer.clip.y());
      out += "\" width=\"";
      AppendNumber(out, layer.clip.width());
      out += "\" height=\"";
      AppendNumber(out, layer.clip.height());
      out += "\"/></clipPath>\n";
    }
    out += "<g fill=\"none\" stroke=\"" + HexColour(layer.pen) +
           "\" stroke-width=\"1\" stroke-linecap=\"round\" stroke-linejoin=\"round\"";
    if (!clip.empty()) out += " clip-path=\"url(#" + clip + ")\"";
    if (layer.merge) out += " style=\"mix-blend-mode:lighten\"";
    out += ">\n";
    for (const QPolygonF& line : visibleLines(layer.polylines, KeptBox(picture))) {
      out += "<polyline points=\"";
      for (qsizetype i = 0; i < line.size(); ++i) {
        if (i > 0) out += ' ';
        AppendNumber(out, line[i].x());
        out += ',';
        AppendNumber(out, line[i].y());
      }
      out += "\"/>\n";
    }
    out += "</g>\n";
  }
  out += "</svg>\n";
  return QByteArray(out.data(), static_cast<qsizetype>(out.size()));
}

QByteArray pdfDocument(const VectorPicture& picture) {
  // The page content: background, then the layers in page coordinates
  // flipped so that y runs down as in the picture.
  std::string content;
  AppendPdfColour(content, picture.background, "rg");
  // Painted before the flip below, which makes no difference for a rectangle covering the whole
  // page.
  content += "0 0 " + std::to_string(picture.width) + " " + std::to_string(picture.height) + " re f\n";
  // PDF's y axis points up, so this matrix maps y to height - y: on a page 600 high, y = 10 lands
  // at 590. It stays in force for all the layers after it.
  content += "1 0 0 -1 0 " + std::to_string(picture.height) + " cm\n1 w 1 J 1 j\n";
  constexpr qsizetype kPointsPerStroke = 4096;  // keeps each path small for readers
  for (const VectorLayer& layer : picture.layers) {
    // q saves the graphics state and Q restores it, so a layer's clip, blend mode and colour do
    // not leak into the next layer.
    content += "q\n";
    if (!layer.clip.isEmpty()) {
      for (const double v : {layer.clip.x(), layer.clip.y(), layer.clip.width(), layer.clip.height()}) {
        AppendNumber(content, v);
        content += ' ';
      }
      // W takes the rectangle as the clip, and n ends the path without painting it.
      content += "re W n\n";
    }
    if (layer.merge) content += "/Lighten gs\n";
    AppendPdfColour(content, layer.pen, "RG");
    qsizetype inPath = 0;
    for (const QPolygonF& line : visibleLines(layer.polylines, KeptBox(picture))) {
      for (qsizetype i = 0; i < line.size(); ++i) {
        AppendNumber(content, line[i].x());
        content += ' ';
        AppendNumber(content, line[i].y());
        content += i == 0 ? " m\n" : " l\n";
      }
      inPath += line.size();
      // Tested only after a whole polyline, so no line is split and its joins stay intact. Two
      // lines of 3000 points therefore share one stroke of 6000.
      if (inPath >= kPointsPerStroke) {
        content += "S\n";
        inPath = 0;
      }
    }
    // Strokes what is left, as a path that is never stroked would not show.
    if (inPath > 0) content += "S\n";
    content += "Q\n";
  }
  // qCompress puts a four-byte length before the zlib stream.
  const QByteArray stream =
      qCompress(reinterpret_cast<const uchar*>(content.data()), static_cast<qsizetype>(content.size()), 6)
          .mid(4);

  // The second line is a comment of bytes above 127, the customary sign to tools that the file
  // holds binary data.
  QByteArray out("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n");
  std::vector<qsizetype> offsets;
  // Numbers objects by the order of the calls and notes where each begins. References such as "4 0
  // R" below are written by hand, so inserting or reordering a call means renumbering them.
  auto object = [&](const QByteArray& body) {
    offsets.push_back(out.size());
    out += QByteArray::number(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
  };
  object("<< /Type /Catalog /Pages 2 0 R >>");
  object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + QByteArray::number(picture.width) + " " +
         QByteArray::number(picture.height) +
         "] /Resources << /ExtGState << /Lighten 5 0 R >> >> /Contents 4 0 R >>");
  object("<< /Length " + QByteArray::number(stream.size()) + " /Filter /FlateDecode >>\nstream\n" + stream +
         "\nendstream");
  object("<< /Type /ExtGState /BM /Lighten >>");
  const qsizetype xref = out.size();
  // The count is one more than the objects written, because entry 0 is the head of the free list:
  // five objects give 6.
  out += "xref\n0 " + QByteArray::number(offsets.size() + 1) + "\n0000000000 65535 f \n";
  // Each entry must be exactly 20 bytes, hence the zero padding to ten digits and the space before
  // the newline. Readers find an entry by multiplying.
  for (qsizetype at : offsets) out += QByteArray::number(at).rightJustified(10, '0') + " 00000 n \n";
  out += "trailer\n<< /Size " + QByteArray::number(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         QByteArray::number(xref) + "\n%%EOF\n";
  return out;
}

}  // namespace kelmo
