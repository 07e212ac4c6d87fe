#pragma once
// File names of numbered frames. One placeholder in the file name stands for
// the frame number: "{frame}" and "%d" as it is, "{frame:N}", "{frame:0N}"
// and "%0Nd" zero-padded to N digits (1 to 9).
#include <optional>

#include <QString>

#include "export/ExportProblem.h"

namespace kelmo {

class FramePattern {
 public:
  // Empty when `text` holds no placeholder; *problem is set when the text
  // has a malformed one or more than one.
  static std::optional<FramePattern> parse(const QString& text, ExportProblem* problem);

  QString fileName(int frame) const;
  const QString& text() const { return text_; }

 private:
  QString text_, before_, after_;
  int digits_ = 0;
};

// True when the name holds something that looks like a placeholder, so it
// is meant as a frame pattern even where parse() rejects it.
bool looksLikeFramePattern(const QString& text);

}  // namespace kelmo
