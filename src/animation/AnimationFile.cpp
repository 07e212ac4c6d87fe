#include "animation/AnimationFile.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "animation/FixedPoint.h"
#include "model/NumberGrammar.h"

namespace kelmo {
namespace {

constexpr char kCtrlZ = 26;
constexpr std::string_view kKeyword = "FLIGHTPATHALIGN";
constexpr std::string_view kYes = "yes";
constexpr std::size_t kExaminedCommentLength = 255;
constexpr int kNumbersPerDataSet = 7;
constexpr double kZoomFileScale = 100.0;  // the file holds the table's zoom ÷ 100

bool isSeparator(char c) { return static_cast<unsigned char>(c) <= 32; }
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// Walks the bytes of the file; CR, LF and CRLF all end a line.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}

  bool atEnd() const { return pos_ >= text_.size(); }

  // The current line without its line end, leaving the cursor where it is.
  std::string_view peekLine() const {
    const std::size_t end = std::min(text_.find_first_of("\r\n", pos_), text_.size());
    return text_.substr(pos_, end - pos_);
  }

  void skipRestOfLine() {
    while (!atEnd() && !isLineEnd(text_[pos_])) ++pos_;
    if (atEnd()) return;
    if (text_[pos_++] == '\r' && !atEnd() && text_[pos_] == '\n') ++pos_;
  }

  void skipSeparators() {
    while (!atEnd() && isSeparator(text_[pos_])) ++pos_;
  }

  // The run of non-separators at the cursor (empty at the end).
  std::string_view takeToken() {
    const std::size_t start = pos_;
    while (!atEnd() && !isSeparator(text_[pos_])) ++pos_;
    return text_.substr(start, pos_ - start);
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

std::string_view firstToken(std::string_view line) {
  const auto start = std::find_if_not(line.begin(), line.end(), isSeparator);
  const auto end = std::find_if(start, line.end(), isSeparator);
  return line.substr(static_cast<std::size_t>(start - line.begin()), static_cast<std::size_t>(end - start));
}

// Reads the comment block: every leading line that holds a '#'.
std::optional<bool> readCommentBlock(Cursor& cursor) {
  std::optional<bool> align;
  while (!cursor.atEnd()) {
    const std::string_view line = cursor.peekLine();
    if (line.find('#') == std::string_view::npos) break;
    const std::string_view examined = line.substr(0, kExaminedCommentLength);
    if (examined.find(kKeyword) != std::string_view::npos)
      align = examined.find(kYes) != std::string_view::npos;
    cursor.skipRestOfLine();
  }
  return align;
}

std::optional<double> finiteNumber(std::string_view token) {
  const std::optional<double> value = parseDecimal(token);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

// The next data set, or nullopt when only separators are left. After a bad number or
// after the seventh number the rest of that line is skipped.
std::optional<AnimationFileItem> readDataSet(Cursor& cursor) {
  cursor.skipSeparators();
  if (cursor.atEnd()) return std::nullopt;

  AnimationFileItem item;
  std::array<double, kNumbersPerDataSet> field{};
  for (double& value : field) {
    cursor.skipSeparators();
    if (cursor.atEnd()) {  // cut short by the end of the file
      item.readError = true;
      return item;
    }
    const std::optional<double> number = finiteNumber(cursor.takeToken());
    if (!number) {
      item.readError = true;
      cursor.skipRestOfLine();
      return item;
    }
    value = *number;
  }
  cursor.skipRestOfLine();

  // File order: x y z yaw pitch roll zoom÷100.
  KeyFrame& frame = item.frame;
  frame.x = field[0];
  frame.y = field[1];
  frame.z = field[2];
  frame.yaw = field[3];
  frame.pitch = field[4];
  frame.roll = field[5];
  frame.zoom = field[6] * kZoomFileScale;
  item.readError = !std::isfinite(frame.zoom);
  return item;
}

void appendField(std::string& out, double value) {
  out += fixedPoint(value, 3, 9);
  out += ' ';
}

// The zoom is kept to the table's three decimals before it is divided, so the
// file holds exactly what the table shows.
double zoomAsShown(double zoom) {
  const std::string shown = fixedPoint(zoom, 3);
  double value = 0.0;
  std::from_chars(shown.data(), shown.data() + shown.size(), value);
  return value;
}

}  // namespace

int AnimationFileContent::validCount() const {
  return static_cast<int>(
      std::count_if(items.begin(), items.end(), [](const AnimationFileItem& i) { return !i.readError; }));
}

AnimationFileContent parseAnimationFile(std::string_view bytes) {
  Cursor cursor(bytes.substr(0, bytes.find(kCtrlZ)));
  AnimationFileContent content;
  content.flightPathAlign = readCommentBlock(cursor);

  // The line after the comments is data as the writer produces it; a hand-made file
  // may have column titles there instead, which are passed over.
  const std::string_view first = firstToken(cursor.peekLine());
  if (!first.empty() && !parseDecimal(first)) cursor.skipRestOfLine();

  while (std::optional<AnimationFileItem> item = readDataSet(cursor)) content.items.push_back(*item);
  return content;
}

std::string formatAnimationFile(bool flightPathAlign, const std::vector<KeyFrame>& frames) {
  std::string out = flightPathAlign ? "# FLIGHTPATHALIGN yes\r\n" : "# FLIGHTPATHALIGN no\r\n";
  for (const KeyFrame& f : frames) {
    appendField(out, f.x);
    appendField(out, f.y);
    appendField(out, f.z);
    appendField(out, f.yaw);
    appendField(out, f.pitch);
    appendField(out, f.roll);
    out += fixedPoint(zoomAsShown(f.zoom) / kZoomFileScale, 5, 9);
    out += "\r\n";
  }
  return out;
}

}  // namespace kelmo
