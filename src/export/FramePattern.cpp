#include "export/FramePattern.h"

namespace kelmo {
namespace {

const QString kBraceOpen = QStringLiteral("{frame");

bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The length of a "%d" or "%<digits>d" at `at`, 0 when there is none; a '%'
// before anything else is an ordinary character of the name.
qsizetype PercentLength(const QString& text, qsizetype at) {
  if (text[at] != QLatin1Char('%')) return 0;
  qsizetype end = at + 1;
  while (end < text.size() && IsDigit(text[end])) ++end;
  return end < text.size() && text[end] == QLatin1Char('d') ? end + 1 - at : 0;
}

// Where the first placeholder at or after `from` starts, -1 for none.
qsizetype FindPlaceholder(const QString& text, qsizetype from) {
  for (qsizetype i = from; i < text.size(); ++i)
    if (QStringView(text).mid(i).startsWith(kBraceOpen) || PercentLength(text, i) > 0) return i;
  return -1;
}

// "" is no padding, "N" or "0N" N digits (1 to 9); -1 for anything else.
int DigitsOf(QStringView spec, bool zeroRequired) {
  if (spec.isEmpty()) return 0;
  const bool zero = spec.size() == 2 && spec[0] == QLatin1Char('0');
  if (zeroRequired && !zero) return -1;
  const QStringView digit = zero ? spec.mid(1) : spec;
  if (digit.size() != 1 || !IsDigit(digit[0]) || digit[0] == QLatin1Char('0')) return -1;
  return digit[0].unicode() - '0';
}

}  // namespace

bool looksLikeFramePattern(const QString& text) { return FindPlaceholder(text, 0) >= 0; }

std::optional<FramePattern> FramePattern::parse(const QString& text, ExportProblem* problem) {
  const qsizetype at = FindPlaceholder(text, 0);
  if (at < 0) return std::nullopt;
  auto fail = [&](ExportProblem::Code why) -> std::optional<FramePattern> {
    if (problem != nullptr) {
      *problem = ExportProblem{};
      problem->code = why;
      problem->file = text;
    }
    return std::nullopt;
  };
  qsizetype end = 0;  // just past the placeholder
  int digits = 0;
  if (text[at] == QLatin1Char('%')) {
    // printf's "%3d" pads with blanks, which no one wants in a file name.
    end = at + PercentLength(text, at);
    digits = DigitsOf(QStringView(text).mid(at + 1, end - at - 2), true);
  } else {
    const qsizetype close = text.indexOf(QLatin1Char('}'), at);
    if (close < 0) return fail(ExportProblem::Code::PatternUnclosed);
    const QStringView inner = QStringView(text).mid(at + kBraceOpen.size(), close - at - kBraceOpen.size());
    digits = inner.isEmpty()                                          ? 0
             : inner.startsWith(QLatin1Char(':')) && inner.size() > 1 ? DigitsOf(inner.mid(1), false)
                                                                      : -1;
    end = close + 1;
  }
  if (digits < 0) return fail(ExportProblem::Code::PatternDigits);
  if (text.indexOf(QLatin1Char('/'), at) >= 0) return fail(ExportProblem::Code::PatternInFolder);
  if (FindPlaceholder(text, end) >= 0) return fail(ExportProblem::Code::PatternTwice);
  FramePattern pattern;
  pattern.text_ = text;
  pattern.before_ = text.left(at);
  pattern.after_ = text.mid(end);
  pattern.digits_ = digits;
  return pattern;
}

QString FramePattern::fileName(int frame) const {
  return before_ + QStringLiteral("%1").arg(frame, digits_, 10, QLatin1Char('0')) + after_;
}

}  // namespace kelmo
