#include "export/FramePattern.h"

namespace kelmo {

bool LooksLikeFramePattern(const QString& text) { return text.contains(QStringLiteral("{frame")); }

std::optional<FramePattern> FramePattern::parse(const QString& text, ExportProblem* problem) {
  const QString open = QStringLiteral("{frame");
  const qsizetype at = text.indexOf(open);
  if (at < 0) return std::nullopt;
  const qsizetype close = text.indexOf(QLatin1Char('}'), at);
  auto fail = [&](ExportProblem::Code why) -> std::optional<FramePattern> {
    if (problem != nullptr) {
      *problem = ExportProblem{};
      problem->code = why;
      problem->file = text;
    }
    return std::nullopt;
  };
  if (close < 0) return fail(ExportProblem::Code::PatternUnclosed);
  const QString inner = text.mid(at + open.size(), close - at - open.size());
  int digits = 0;
  if (!inner.isEmpty()) {
    bool ok = false;
    digits = inner.startsWith(QLatin1Char(':')) ? inner.mid(1).toInt(&ok) : 0;
    if (!ok || digits < 1 || digits > 9 || inner.size() != 2) return fail(ExportProblem::Code::PatternDigits);
  }
  if (text.indexOf(QLatin1Char('/'), at) >= 0) return fail(ExportProblem::Code::PatternInFolder);
  if (text.indexOf(open, close) >= 0) return fail(ExportProblem::Code::PatternTwice);
  FramePattern pattern;
  pattern.text_ = text;
  pattern.before_ = text.left(at);
  pattern.after_ = text.mid(close + 1);
  pattern.digits_ = digits;
  return pattern;
}

QString FramePattern::fileName(int frame) const {
  return before_ + QStringLiteral("%1").arg(frame, digits_, 10, QLatin1Char('0')) + after_;
}

}  // namespace kelmo
