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

// The common token, a plain number followed by a separator within the block,
// read with one from_chars call; anything else (out of range, odd forms, a
// token the block's end cuts, one too long) is left to the full grammar. from_chars takes
// no '+' and would accept "inf" and "nan", hence the checks before it.
bool readPlainNumber(const char*& p, const char* end, double& value) {
  end = p + std::min(static_cast<std::size_t>(end - p), kLongestToken + 1);
  const char* digits = p + (*p == '+' || *p == '-');
  if (digits == end || !(isDigit(*digits) || *digits == '.')) return false;
  const char* from = *p == '+' ? digits : p;
  const auto [next, ec] = std::from_chars(from, end, value);
  if (ec != std::errc() || next == end || !isSeparator(*next)) return false;
  p = next;
  return true;
}

// The first separator in [p, end), or end.
const char* tokenEnd(const char* p, const char* end) {
  while (p != end && !isSeparator(*p)) ++p;
  return p;
}

std::size_t linesIn(const char* from, const char* to) {
  return static_cast<std::size_t>(std::count(from, to, '\n'));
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

void ModelReader::fail(std::string_view tokenHead, std::size_t line) {
  ModelLoadResult result;
  result.ok = false;
  result.line = line;
  result.token.assign(tokenHead.substr(0, kReportedTokenLength));
  bad_ = std::move(result);
  // The room reserved for the rest of the file is not needed.
  list_.shrink_to_fit();
}

void ModelReader::take(double value) {
  record_[have_++] = value;
  if (have_ == 3) {
    AddModelPoint(list_, record_[0], record_[1], record_[2]);
    have_ = 0;
    tail_ = false;
  }
}

bool ModelReader::takeToken(std::string_view token, std::size_t line) {
  const std::optional<double> number = token.size() > kLongestToken ? std::nullopt : parseDecimal(token);
  if (!number) {
    fail(token, line);
    return false;
  }
  take(*number);
  return true;
}

bool ModelReader::feed(std::string_view block) {
  if (bad_ || ended_) return !bad_;
  block = untilCtrlZ(block, ended_);
  const char* const begin = block.data();
  const char* const end = begin + block.size();
  const char* p = begin;
  if (inToken_) {
    // The cut token goes on up to the first separator; past the longest
    // token it is bad whatever follows.
    const std::size_t room = kLongestToken + 1 - token_.size();
    const char* stop = tokenEnd(p, p + std::min(room, block.size()));
    token_.append(p, stop);
    p = stop;
    if (token_.size() > kLongestToken) {
      fail(token_, tokenLine_);
      return false;
    }
    if (p == end) {
      lines_ += linesIn(begin, end);
      return true;
    }
    inToken_ = false;
    if (!takeToken(token_, tokenLine_)) return false;
    token_.clear();
  }
  for (;;) {
    const char* const separators = p;
    while (p != end && isSeparator(*p)) ++p;
    if (p != separators) tail_ = true;
    if (p == end) break;
    double value;
    if (readPlainNumber(p, end, value)) {
      take(value);
      continue;
    }
    const std::size_t room = static_cast<std::size_t>(end - p);
    const char* const stop = tokenEnd(p, p + std::min(room, kLongestToken + 1));
    const std::string_view token(p, static_cast<std::size_t>(stop - p));
    if (stop == end && token.size() <= kLongestToken) {
      // Cut by the block's end (or ended by the data's): finished later.
      token_.assign(token);
      inToken_ = true;
      tokenLine_ = lines_ + linesIn(begin, p) + 1;
      break;
    }
    if (!takeToken(token, lines_ + linesIn(begin, p) + 1)) return false;
    p = stop;
  }
  lines_ += linesIn(begin, end);
  return true;
}

ModelLoadResult ModelReader::finish() {
  if (!bad_) {
    ended_ = true;
    if (inToken_) {
      inToken_ = false;
      takeToken(token_, tokenLine_);
      token_.clear();
    }
    if (!bad_ && (have_ > 0 || tail_)) {
      do {
        take(0);
      } while (have_ != 0);
    }
  }
  return bad_ ? *bad_ : ModelLoadResult{};
}

}  // namespace kelmo
