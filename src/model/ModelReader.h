#pragma once
// The model file's reading rules over data that arrives in blocks, so a file
// can be read without holding all of its text: only the part of a record
// that straddles two blocks is kept.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "model/ModelFile.h"
#include "model/ModelPoint.h"

namespace kelmo {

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

  // Appends every record that lies wholly in the data fed so far. Returns
  // false once a bad token has stopped the reading.
  bool feed(std::string_view block);
  // The end of the data: the last, perhaps incomplete, record and the
  // all-zero record that trailing separators give.
  ModelLoadResult finish();

 private:
  std::size_t parse(std::string_view view, bool atEnd);

  TObjectDataList& list_;
  std::string pending_;    // the start of a record that the next block completes
  std::size_t lines_ = 0;  // line feeds in the bytes consumed, for the error's line
  bool ended_ = false;     // Ctrl-Z seen: the data end there
  std::optional<ModelLoadResult> bad_;
};

}  // namespace kelmo
