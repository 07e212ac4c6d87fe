#include "model/ModelReader.h"

namespace kelmo {

void TokenCounter::feed(std::string_view block) {
  if (ended_) return;
  if (const std::size_t z = block.find(kModelEnd); z != std::string_view::npos) {
    ended_ = true;
    block = block.substr(0, z);
  }
  if (block.empty()) return;
  // A token starts wherever a non-separator follows a separator. Written
  // without a loop-carried state so the compiler vectorises it.
  const auto* b = reinterpret_cast<const unsigned char*>(block.data());
  std::size_t tokens = previousSeparator_ && b[0] > 32 ? 1 : 0;
  for (std::size_t i = 1; i < block.size(); ++i) tokens += (b[i - 1] <= 32) & (b[i] > 32);
  tokens_ += tokens;
  previousSeparator_ = b[block.size() - 1] <= 32;
}

ModelLoadResult BadTokenResult(const BadToken& bad) {
  ModelLoadResult result;
  result.ok = false;
  result.line = bad.line;
  result.token = bad.token;
  return result;
}

void ModelReader::take(double value) {
  record_[have_++] = value;
  if (have_ == 3) {
    AddModelPoint(list_, record_[0], record_[1], record_[2]);
    have_ = 0;
  }
}

bool ModelReader::feed(std::string_view block) {
  if (scanner_.feed(block, [this](double v) { take(v); })) return true;
  // The room reserved for the rest of the file is not needed.
  list_.shrink_to_fit();
  return false;
}

ModelLoadResult ModelReader::finish() {
  if (!finished_ && !scanner_.bad()) {
    finished_ = true;
    if (!scanner_.finish([this](double v) { take(v); })) {
      list_.shrink_to_fit();
    } else if (have_ > 0 || scanner_.separatorAfterLastToken()) {
      // Separators after the last record start one more, which reads as zeros.
      do {
        take(0);
      } while (have_ != 0);
    }
  }
  return scanner_.bad() ? BadTokenResult(*scanner_.bad()) : ModelLoadResult{};
}

}  // namespace kelmo
