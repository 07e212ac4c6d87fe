/*
 * Turns an export problem, held as a code with its parts, into one English sentence. EnglishText()
 * picks the sentence by code and fills in the file, numbers or detail; for CannotWrite it also
 * asks englishReason() for the clause after the colon. File and detail go in as they stand, so
 * whoever fills the problem decides how a path reads; cannotWriteProblem() uses ShownPath() for
 * the absolute form.
 */
#include "export/ExportProblem.h"

#include <QDir>
#include <QFileInfo>

namespace kelmo {
namespace {

// Gives a clause without a capital or full stop, since EnglishText() sets it after a colon and
// adds the stop itself. With reason NoEncoder and detail "mp4" the sentence ends in "this FFmpeg
// has no mp4 encoder."
QString englishReason(const ExportProblem& p) {
  using Reason = ExportProblem::Reason;
  switch (p.reason) {
    case Reason::None:
    case Reason::System:
      return p.detail;
    case Reason::FolderMissing:
      return QStringLiteral("the folder \"%1\" does not exist").arg(p.folder);
    case Reason::NotAFolder:
      return QStringLiteral("\"%1\" is not a folder").arg(p.folder);
    case Reason::FolderNotWritable:
      return QStringLiteral("the folder \"%1\" is not writable").arg(p.folder);
    case Reason::IsFolder:
      return QStringLiteral("it is a folder");
    case Reason::NotRegularFile:
      return QStringLiteral("it is not a regular file");
    case Reason::CannotEncode:
      return QStringLiteral("the picture cannot be encoded");
    case Reason::VideoNeedsEvenSize:
      return QStringLiteral("MP4 and WebM videos need an even width and height");
    case Reason::VideoTooSmall:
      return QStringLiteral("the size or frame rate is too small");
    case Reason::NoEncoder:
      return QStringLiteral("this FFmpeg has no %1 encoder").arg(p.detail);
    case Reason::NothingMoreWritten:
      return QStringLiteral("nothing more could be written");
    case Reason::Interleaved:
      return QStringLiteral(
                 "the %1 format weaves the two pictures pixel by pixel, which SVG and PDF cannot hold; "
                 "write PNG or BMP")
          .arg(p.detail);
  }
  return p.detail;
}

}  // namespace

QString ShownPath(const QString& path) {
  return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// The folder stays empty here; for a reason whose clause names one, such as FolderMissing, the
// caller has to set it afterwards.
ExportProblem cannotWriteProblem(const QString& path, ExportProblem::Reason reason, QString detail) {
  ExportProblem p;
  p.code = ExportProblem::Code::CannotWrite;
  p.reason = reason;
  p.file = ShownPath(path);
  p.detail = std::move(detail);
  return p;
}

QString EnglishText(const ExportProblem& p) {
  using Code = ExportProblem::Code;
  // What the three numbers mean depends on the code; those not set stay 0.
  const auto [a, b, c] = p.numbers;
  switch (p.code) {
    case Code::None:
      return {};
    case Code::NoFrames:
      return QStringLiteral("The animation has no frames.");
    case Code::RangeOutside:
      return QStringLiteral("The frame range %1-%2 lies outside the animation's frames 1-%3.")
          .arg(a)
          .arg(b)
          .arg(c);
    case Code::SizeOutside:
      // %3 stands twice and one arg() fills both: 9000, 100 and 8192 give "The size 9000x100 is
      // not between 1x1 and 8192x8192."
      return QStringLiteral("The size %1x%2 is not between 1x1 and %3x%3.").arg(a).arg(b).arg(c);
    case Code::FrameRateOutside:
      return QStringLiteral("The frame rate %1 is not between 1 and %2.").arg(a).arg(b);
    case Code::PatternUnclosed:
      return QStringLiteral("The frame pattern \"%1\" has no closing brace after {frame.").arg(p.file);
    case Code::PatternDigits:
      // The printf forms go in as arguments: "%0" in the text itself would
      // be taken for a place of its own.
      return QStringLiteral(
                 "The frame pattern \"%1\" needs {frame}, {frame:N}, {frame:0N}, %2 or %3 with N from 1 to "
                 "9.")
          .arg(p.file, QStringLiteral("%d"), QStringLiteral("%0Nd"));
    case Code::PatternInFolder:
      return QStringLiteral(
                 "The frame pattern \"%1\" has the frame number in a folder name; it belongs in the file "
                 "name.")
          .arg(p.file);
    case Code::PatternTwice:
      return QStringLiteral("The frame pattern \"%1\" has more than one frame number.").arg(p.file);
    case Code::PatternExtension:
      return QStringLiteral("The frame pattern \"%1\" needs the extension .png, .bmp, .svg, .pdf or .ps.")
          .arg(p.file);
    case Code::NeitherPatternNorVideo:
      return QStringLiteral(
                 "\"%1\" is neither a frame pattern with {frame}, {frame:N} or %2 nor a .mp4, .webm or .gif "
                 "file.")
          .arg(p.file, QStringLiteral("%0Nd"));
    case Code::CannotWrite:
      // Both texts go into one arg() call, which fills the places in a single pass, so a file name
      // that itself holds "%2" is kept as it is.
      return QStringLiteral("Cannot write \"%1\": %2.").arg(p.file, englishReason(p));
    case Code::CouldNotWrite:
      return QStringLiteral("Could not write \"%1\": %2.").arg(p.file, p.detail);
    case Code::Cancelled:
      return QStringLiteral("The export to \"%1\" was cancelled; nothing was written.").arg(p.file);
    case Code::Stated:
      return p.detail;
  }
  // Reached only by a value outside the enumeration, as each code above returns.
  return p.detail;
}

}  // namespace kelmo
