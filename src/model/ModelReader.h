#pragma once
// The model file's reading rules over data that arrives in blocks, so a file
// can be read without holding all of its text. Every byte is looked at a
// bounded number of times whatever the data's shape: only a token that the
// end of a block cuts is kept, and a token longer than kLongestToken is
// reported as bad as soon as that length is passed.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/ModelPoint.h"
#include "model/ModelFile.h"

namespace kelmo {

// Longer than any number a program writes (a million-digit number still
// reads); a longer token is bad without reading the rest of it.
inline constexpr std::size_t kLongestToken = kModelReadBlock;

// Counts the tokens of the data in blocks; the records they can give at most
// is what the list reserves, so it never grows by doubling or stays half empty.
class TokenCounter {
 public:
  void feed(std::string_view block);
  std::size_t recordsAtMost() const { return (tokens_ + 2) / 3 + 1; }

 private:
  std::size_t tokens_ = 0;
  bool previousSeparator_ = true;
  bool ended_ = false;  // Ctrl-Z seen
};

class ModelReader {
 public:
  explicit ModelReader(TObjectDataList& list) : list_(list) {}

  // Appends every record whose tokens all ended in the data fed so far.
  // Returns false once a bad token has stopped the reading.
  bool feed(std::string_view block);
  // The end of the data: the last, perhaps incomplete, record and the
  // all-zero record that trailing separators give.
  ModelLoadResult finish();

 private:
  void take(double value);
  // False on a bad token, with bad_ set.
  bool takeToken(std::string_view token, std::size_t line);
  void fail(std::string_view tokenHead, std::size_t line);

  TObjectDataList& list_;
  double record_[3] = {0, 0, 0};
  int have_ = 0;          // numbers of the record being read
  bool tail_ = false;     // separators since the last whole record
  std::string token_;     // a token the end of a block cut, at most kLongestToken + 1 bytes
  bool inToken_ = false;  // token_ goes on in the next block
  std::size_t tokenLine_ = 0;
  std::size_t lines_ = 0;  // line feeds in the blocks before the current one
  bool ended_ = false;     // Ctrl-Z seen: the data end there
  std::optional<ModelLoadResult> bad_;
};

}  // namespace kelmo
