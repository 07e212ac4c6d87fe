#include "model/ModelReader.h"

#include <algorithm>
#include <charconv>

#include "model/NumberGrammar.h"

namespace kelmo {
namespace {

constexpr char kCtrlZ = 26;
constexpr std::size_t kReportedTokenLength = 40;

bool isSeparator(char c) { return static_cast<unsigned char>(c) <= 32; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Data end at a Ctrl-Z wherever it stands.
std::string_view untilCtrlZ(std::string_view block, bool& ended) {
  const std::size_t z = block.find(kCtrlZ);
  if (z == std::string_view::npos) return block;
  ended = true;
  return block.substr(0, z);
}

// The common token, a plain number followed by a separator or the end, read
// with one from_chars call; anything else (out of range, odd forms, errors)
// is left to the full grammar. from_chars takes no '+' and would accept
// "inf" and "nan", hence the checks before it.
bool readPlainNumber(const char*& p, const char* end, double& value) {
  const char* digits = p + (*p == '+' || *p == '-');
  if (digits == end || !(isDigit(*digits) || *digits == '.')) return false;
  const char* from = *p == '+' ? digits : p;
  const auto [next, ec] = std::from_chars(from, end, value);
  if (ec != std::errc() || (next != end && !isSeparator(*next))) return false;
  p = next;
  return true;
}

ModelLoadResult badToken(std::size_t line, const char* tokenStart, const char* end) {
  const char* tokenEnd = tokenStart;
  while (tokenEnd != end && !isSeparator(*tokenEnd)) ++tokenEnd;
  ModelLoadResult result;
  result.ok = false;
  result.line = line;
  const std::size_t length = static_cast<std::size_t>(tokenEnd - tokenStart);
  result.token.assign(tokenStart, std::min(length, kReportedTokenLength));
  return result;
}

}  // namespace

void TokenCounter::feed(std::string_view block) {
  if (ended_) return;
  block = untilCtrlZ(block, ended_);
  if (block.empty()) return;
  // A token starts wherever a non-separator follows a separator. Written
  // without a loop-carried state so the compiler vectorises it.
  const auto* b = reinterpret_cast<const unsigned char*>(block.data());
  std::size_t tokens = previousSeparator_ && b[0] > 32 ? 1 : 0;
  for (std::size_t i = 1; i < block.size(); ++i) tokens += (b[i - 1] <= 32) & (b[i] > 32);
  tokens_ += tokens;
  previousSeparator_ = b[block.size() - 1] <= 32;
}

// Before the end of the data only records whose every token is followed by
// a separator within the view are read: the view stops after its last
// separator, and a record that runs into that stop waits for the next block.
std::size_t ModelReader::parse(std::string_view view, bool atEnd) {
  const char* const begin = view.data();
  const char* end = begin + view.size();
  if (!atEnd) {
    while (end != begin && !isSeparator(end[-1])) --end;
  }
  const char* p = begin;
  // The end test looks at the next character only; separators before the end
  // therefore start one more record, which reads as zeros.
  while (p != end) {
    const char* const recordStart = p;
    double xyz[3];
    bool complete = true;
    for (double& value : xyz) {
      while (p != end && isSeparator(*p)) ++p;
      if (p == end) {
        if (!atEnd) {
          complete = false;
          break;
        }
        value = 0;
        continue;
      }
      if (readPlainNumber(p, end, value)) continue;
      const std::string_view rest(p, static_cast<std::size_t>(end - p));
      const std::size_t length = decimalPrefixLength(rest);
      const std::optional<double> number = length == 0 || (length < rest.size() && !isSeparator(rest[length]))
                                               ? std::nullopt
                                               : convertDecimal(rest.substr(0, length));
      if (!number) {
        bad_ = badToken(lines_ + 1 + static_cast<std::size_t>(std::count(begin, p, '\n')), p, end);
        // The room reserved for the rest of the file is not needed.
        list_.shrink_to_fit();
        return view.size();
      }
      value = *number;
      p += length;
    }
    if (!complete) {
      p = recordStart;
      break;
    }
    AddModelPoint(list_, xyz[0], xyz[1], xyz[2]);
  }
  return static_cast<std::size_t>(p - begin);
}

bool ModelReader::feed(std::string_view block) {
  if (bad_ || ended_) return !bad_;
  block = untilCtrlZ(block, ended_);
  std::string_view view = block;
  if (!pending_.empty()) {
    pending_.append(block);
    view = pending_;
  }
  const std::size_t consumed = parse(view, ended_);
  if (bad_) return false;
  lines_ += static_cast<std::size_t>(std::count(view.begin(), view.begin() + consumed, '\n'));
  std::string rest(view.substr(consumed));
  pending_ = std::move(rest);
  return true;
}

ModelLoadResult ModelReader::finish() {
  if (!bad_ && !ended_) {
    ended_ = true;
    const std::string rest = std::move(pending_);
    pending_.clear();
    parse(rest, true);
  }
  return bad_ ? *bad_ : ModelLoadResult{};
}

}  // namespace kelmo
