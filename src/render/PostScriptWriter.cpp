#include "render/PostScriptWriter.h"

#include <charconv>
#include <cstring>
#include <string_view>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "fileio/SafeFile.h"

namespace kelmo {
namespace {

constexpr std::string_view kEol = "\r\n";
constexpr std::size_t kCoordinateWidth = 9;
// Written to the temporary file in blocks of this size, so memory stays
// bounded for big models and a full disk shows up during the walk.
constexpr std::size_t kFlushSize = 1 << 18;

constexpr std::string_view kHeader[] = {
    "%!PS-Adobe-3.0",
    "%%Creator: KELMO - kELMO",
    "%%Pages: 1",
    "%%BeginProlog",
    "/units { 0.015 mul } def",
    "%%EndProlog",
    "%%Page: 1 1",
    "/Palatino-Roman findfont 3 scalefont setfont",
    "72 72 moveto",
    "(KELMO - kELMO) show",
    "297.5  421.0 translate",
};

void AppendLine(std::string& out, std::string_view line) {
  out.append(line);
  out.append(kEol);
}

}  // namespace

// Fixed point with one decimal, right-aligned in at least nine characters;
// values that round to zero are written without a sign.
void appendPostScriptCoordinate(std::string& out, double value) {
  char digits[400];  // the longest finite double in fixed notation fits
  const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 1);
  std::string_view text(digits, static_cast<std::size_t>(result.ptr - digits));
  if (result.ec != std::errc()) text = "0.0";
  if (text == "-0.0") text = "0.0";
  if (text.size() < kCoordinateWidth) out.append(kCoordinateWidth - text.size(), ' ');
  out.append(text);
}

PostScriptWriter::PostScriptWriter(QString path) : path_(std::move(path)) {}

PostScriptWriter::~PostScriptWriter() = default;  // an unfinished file is discarded

bool PostScriptWriter::fail(FileProblem::Reason reason, const std::string& detail) {
  problem_ = FileProblem{FileProblem::Code::CannotWritePostScript, reason,
                         QDir::toNativeSeparators(QFileInfo(path_).absoluteFilePath()).toStdString(), detail};
  file_.reset();
  buffer_.clear();
  return false;
}

bool PostScriptWriter::begin() {
  problem_ = {};
  buffer_.clear();
  file_ = std::make_unique<SafeFileWriter>(QFile::encodeName(path_).toStdString(), LinkPolicy::Replace);
  if (!file_->open()) return fail(file_->problem().reason, file_->problem().detail);
  buffer_.reserve(kFlushSize + 1024);
  for (std::string_view line : kHeader) AppendLine(buffer_, line);
  hasCurrentPoint_ = true;  // the credit line's "show" leaves one
  return true;
}

bool PostScriptWriter::pictureStart(int index) {
  if (!file_) return fail(FileProblem::Reason::NoPageBegun);
  AppendLine(buffer_, index == 1 ? "  0.0  210.5 translate" : "  0.0 -421.0 translate");
  return flushIfFull();
}

bool PostScriptWriter::point(bool move, std::size_t entryIndex, double hF, double vF) {
  if (!file_) return fail(FileProblem::Reason::NoPageBegun);
  // Straight after "stroke" there is no current point, and a lineto would
  // stop the interpreter; such a line starts its path instead.
  const bool moveto = move || !hasCurrentPoint_;
  if (move && entryIndex != 2) AppendLine(buffer_, "stroke");
  appendPostScriptCoordinate(buffer_, hF);
  buffer_.append(" units ");
  appendPostScriptCoordinate(buffer_, vF);
  buffer_.append(moveto ? " units moveto" : " units lineto");
  buffer_.append(kEol);
  hasCurrentPoint_ = true;
  return flushIfFull();
}

bool PostScriptWriter::pictureEnd() {
  if (!file_) return fail(FileProblem::Reason::NoPageBegun);
  AppendLine(buffer_, "stroke");
  hasCurrentPoint_ = false;
  return flushIfFull();
}

bool PostScriptWriter::finish() {
  if (!file_) return fail(FileProblem::Reason::NoPageBegun);
  AppendLine(buffer_, "showpage");
  AppendLine(buffer_, "%%EOF");
  if (!flush()) return false;
  if (stopped()) return fail(FileProblem::Reason::Unknown);
  if (!file_->commit()) return fail(file_->problem().reason, file_->problem().detail);
  file_.reset();
  return true;
}

bool PostScriptWriter::flushIfFull() { return buffer_.size() < kFlushSize || flush(); }

bool PostScriptWriter::flush() {
  if (stopped()) return fail(FileProblem::Reason::Unknown);
  if (!buffer_.empty()) {
    if (!file_->write(buffer_)) return fail(file_->problem().reason, file_->problem().detail);
    buffer_.clear();
  }
  return true;
}

}  // namespace kelmo
