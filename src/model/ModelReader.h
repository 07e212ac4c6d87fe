#pragma once
// The model file's reading rules over data that arrives in blocks, so a file
// can be read without holding all of its text.
#include <cstddef>
#include <string_view>

#include "core/ModelPoint.h"
#include "model/ModelFile.h"
#include "model/NumberScanner.h"

namespace kelmo {

// Counts the tokens of the data in blocks; the records they can give at most
// is what the list reserves, so it never grows by doubling or stays half empty.
class TokenCounter {
 public:
  // afterSeparator: the data before the first block ends in a separator (or there is none).
  explicit TokenCounter(bool afterSeparator = true) : previousSeparator_(afterSeparator) {}
  void feed(std::string_view block);
  std::size_t tokens() const { return tokens_; }
  std::size_t recordsAtMost() const { return (tokens_ + 2) / 3 + 1; }

 private:
  std::size_t tokens_ = 0;
  bool previousSeparator_;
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

  TObjectDataList& list_;
  NumberScanner scanner_;
  double record_[3] = {0, 0, 0};
  int have_ = 0;  // numbers of the record being read
  bool finished_ = false;
};

// What a bad token reports.
ModelLoadResult BadTokenResult(const BadToken& bad);

}  // namespace kelmo
