#pragma once
// The ".ani" text format: a comment block carrying the flight-path flag, then
// one data set of seven numbers per key frame (x y z yaw pitch roll zoom/100).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelmo {

// One key frame in the table's column order.
struct KeyFrame {
  double x = 0, y = 0, z = 0;
  double roll = 0, pitch = 0, yaw = 0;
  double zoom = 1;  // factor as the table shows it (file value × 100)
};

// The reader's findings in file order, so the caller can show each read
// error where it occurred and grow the table one valid data set at a time.
struct AnimationFileItem {
  bool readError = false;  // true: this data set could not be read and is dropped
  KeyFrame frame;          // valid when !readError
};

struct AnimationFileContent {
  std::optional<bool> flightPathAlign;  // set by the last keyword line, if any
  std::vector<AnimationFileItem> items;
  int validCount() const;
};

// Reads the bytes of a file. The data start on the first line without '#', unless
// that line begins with something other than a number (column titles), which is
// passed over. A data set is the next seven numbers across line ends; the rest of
// the line of its seventh number is ignored. A token that is not a finite number,
// or the end of the file inside a data set, gives one read-error item; after a bad
// token reading goes on at the next line. CR, LF and CRLF end lines; Ctrl-Z ends
// the file.
AnimationFileContent parseAnimationFile(std::string_view bytes);

// The bytes of a file for this table: flag line, then one CRLF line per row.
std::string formatAnimationFile(bool flightPathAlign, const std::vector<KeyFrame>& frames);

}  // namespace kelmo
