#pragma once
// The tokens of model data that arrives in blocks, each read as a number.
// Every byte is looked at a bounded number of times whatever the data's
// shape: only a token that the end of a block cuts is kept, and a token
// longer than kLongestToken is bad as soon as that length is passed. Both
// the one-pass reader and the reader of chunks in parallel use it.
#include <algorithm>
#include <charconv>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "model/NumberGrammar.h"

namespace kelmo {

// Longer than any number a program writes (a million-digit number still
// reads); a longer token is bad without reading the rest of it.
inline constexpr std::size_t kLongestToken = std::size_t{1} << 20;
inline constexpr char kModelEnd = 26;  // Ctrl-Z: the data end there
inline constexpr std::size_t kReportedTokenLength = 40;

inline bool isModelSeparator(char c) { return static_cast<unsigned char>(c) <= 32; }

struct BadToken {
  std::size_t line = 0;  // 1-based
  std::string token;     // cut to kReportedTokenLength
};

class NumberScanner {
 public:
  // firstLine: the line the data fed first starts on.
  explicit NumberScanner(std::size_t firstLine = 1) : lines_(firstLine - 1) {}

  // Calls take(value) for every token that ended in the data fed so far.
  // Returns false once a bad token has stopped the scan.
  template <class Take>
  bool feed(std::string_view block, Take&& take);
  // The end of the data: the token cut by the last block ends there.
  template <class Take>
  bool finish(Take&& take);

  bool ended() const { return ended_; }      // a Ctrl-Z was fed
  bool inToken() const { return inToken_; }  // the last block ended inside a token
  const std::optional<BadToken>& bad() const { return bad_; }
  std::size_t tokens() const { return tokens_; }
  // A separator came after the last token (or, without tokens, at all).
  bool separatorAfterLastToken() const { return separatorAfterLast_; }

 private:
  template <class Take>
  bool takeToken(std::string_view token, std::size_t line, Take& take);

  std::string token_;  // a token the end of a block cut, at most kLongestToken + 1 bytes
  bool inToken_ = false;
  std::size_t tokenLine_ = 0;
  std::size_t lines_ = 0;  // line feeds before the current block, plus firstLine - 1
  std::size_t tokens_ = 0;
  bool separatorAfterLast_ = false;
  bool ended_ = false;
  std::optional<BadToken> bad_;
};

namespace scanner_detail {

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The common token, a plain number followed by a separator within the block,
// read with one from_chars call; anything else (out of range, odd forms, a
// token the block's end cuts, one too long) is left to the full grammar.
// from_chars takes no '+' and would accept "inf" and "nan", hence the checks.
inline bool readPlainNumber(const char*& p, const char* end, double& value) {
  end = p + std::min(static_cast<std::size_t>(end - p), kLongestToken + 1);
  const char* digits = p + (*p == '+' || *p == '-');
  if (digits == end || !(isDigit(*digits) || *digits == '.')) return false;
  const char* from = *p == '+' ? digits : p;
  const auto [next, ec] = std::from_chars(from, end, value);
  if (ec != std::errc() || next == end || !isModelSeparator(*next)) return false;
  p = next;
  return true;
}

inline const char* tokenEnd(const char* p, const char* end) {
  while (p != end && !isModelSeparator(*p)) ++p;
  return p;
}

inline std::size_t linesIn(const char* from, const char* to) {
  return static_cast<std::size_t>(std::count(from, to, '\n'));
}

}  // namespace scanner_detail

template <class Take>
bool NumberScanner::takeToken(std::string_view token, std::size_t line, Take& take) {
  const std::optional<double> number = token.size() > kLongestToken ? std::nullopt : parseDecimal(token);
  if (!number) {
    bad_ = BadToken{line, std::string(token.substr(0, kReportedTokenLength))};
    return false;
  }
  ++tokens_;
  separatorAfterLast_ = false;
  take(*number);
  return true;
}

template <class Take>
bool NumberScanner::feed(std::string_view block, Take&& take) {
  using namespace scanner_detail;
  if (bad_ || ended_) return !bad_;
  if (const std::size_t z = block.find(kModelEnd); z != std::string_view::npos) {
    ended_ = true;
    block = block.substr(0, z);
  }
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
    if (token_.size() > kLongestToken) return takeToken(token_, tokenLine_, take);
    if (p == end) {
      lines_ += linesIn(begin, end);
      return true;
    }
    inToken_ = false;
    if (!takeToken(token_, tokenLine_, take)) return false;
    token_.clear();
  }
  for (;;) {
    const char* const separators = p;
    while (p != end && isModelSeparator(*p)) ++p;
    if (p != separators) separatorAfterLast_ = true;
    if (p == end) break;
    double value;
    if (readPlainNumber(p, end, value)) {
      ++tokens_;
      separatorAfterLast_ = false;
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
    if (!takeToken(token, lines_ + linesIn(begin, p) + 1, take)) return false;
    p = stop;
  }
  lines_ += linesIn(begin, end);
  return true;
}

template <class Take>
bool NumberScanner::finish(Take&& take) {
  if (bad_) return false;
  ended_ = true;
  if (!inToken_) return true;
  inToken_ = false;
  const bool ok = takeToken(token_, tokenLine_, take);
  token_.clear();
  return ok;
}

}  // namespace kelmo
