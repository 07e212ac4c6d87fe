/*
 * Turns problem records into sentences for message boxes. In each function a code picks a template
 * from the captions passed in, which fix the language, and arg() fills in names and numbers; two
 * helpers supply the reason that goes inside a longer sentence. Nothing is stored or shown here.
 * Most switches name their codes without a default, so a compiler can warn about an enumerator not
 * handled, and the return after the switch serves a value outside the list.
 */
#include "app/ProblemText.h"

#include <QStringList>

namespace kelmo {
namespace {

// The part of the sentence that says why a file cannot be written; exportProblemText() sets it
// into cannotWrite. Without a caption of its own, a reason is given as the problem's detail text,
// untranslated.
QString ReasonText(const ExportProblem& p, const DialogCaptions& c) {
  using Reason = ExportProblem::Reason;
  switch (p.reason) {
    case Reason::None:
    case Reason::System:
      return p.detail;
    case Reason::FolderMissing:
      return c.folderMissing.arg(p.folder);
    case Reason::NotAFolder:
      return c.notAFolder.arg(p.folder);
    case Reason::FolderNotWritable:
      return c.folderNotWritable.arg(p.folder);
    case Reason::IsFolder:
      return c.isFolder;
    case Reason::NotRegularFile:
      return c.notRegularFile;
    case Reason::CannotEncode:
      return c.cannotEncode;
    case Reason::VideoNeedsEvenSize:
      return c.videoNeedsEvenSize;
    case Reason::VideoTooSmall:
      return c.videoTooSmall;
    case Reason::NoEncoder:
      return c.noEncoder.arg(p.detail);
    case Reason::NothingMoreWritten:
      return c.nothingMoreWritten;
    case Reason::Interleaved:
      return c.vectorsCannotInterleave.arg(p.detail);
  }
  return p.detail;
}

}  // namespace

QString exportProblemText(const ExportProblem& p, const DialogCaptions& c) {
  using Code = ExportProblem::Code;
  // What the three numbers mean depends on the code: the range and size texts use all of them, the
  // frame rate text the first two.
  const auto [a, b, n] = p.numbers;
  switch (p.code) {
    case Code::None:
      return {};
    case Code::NoFrames:
      return c.noFrames;
    case Code::RangeOutside:
      // Each arg() fills the lowest marker left. Chaining works for numbers, since their digits
      // bring in no new marker.
      return c.rangeOutside.arg(a).arg(b).arg(n);
    case Code::SizeOutside:
      return c.sizeOutside.arg(a).arg(b).arg(n);
    case Code::FrameRateOutside:
      return c.frameRateOutside.arg(a).arg(b);
    case Code::PatternUnclosed:
      return c.patternUnclosed.arg(p.file);
    case Code::PatternDigits:
      // One arg() call fills all markers at once and does not search the inserted text. In a
      // chain, a file named shot%2.png would have the next argument put into its name.
      return c.patternDigits.arg(p.file, QStringLiteral("%d"), QStringLiteral("%0Nd"));
    case Code::PatternInFolder:
      return c.patternInFolder.arg(p.file);
    case Code::PatternTwice:
      return c.patternTwice.arg(p.file);
    case Code::PatternExtension:
      return c.patternExtension.arg(p.file);
    case Code::NeitherPatternNorVideo:
      return c.neitherPatternNorVideo.arg(p.file, QStringLiteral("%0Nd"));
    case Code::CannotWrite:
      return c.cannotWrite.arg(p.file, ReasonText(p, c));
    case Code::CouldNotWrite:
      return c.couldNotWrite.arg(p.file, p.detail);
    case Code::Cancelled:
      return c.exportCancelled.arg(p.file);
    case Code::Stated:
      return p.detail;
  }
  return p.detail;
}

// Messages for files the user opens or names on the command line. Failure::None and values outside
// the list fall through to the message the opening itself left.
QString openFailureText(const OpenedModel& m, const QString& shownName, const DialogCaptions& c) {
  using Failure = OpenedModel::Failure;
  const QString reason = QString::fromStdString(m.reason);
  switch (m.failure) {
    case Failure::None:
      break;
    case Failure::CannotOpen:
      return c.cannotOpen.arg(shownName, reason);
    case Failure::IsFolder:
      // A folder shares the cannotOpen sentence, with a reason from the captions in place of the
      // reader's own.
      return c.cannotOpen.arg(shownName, c.isFolder);
    case Failure::NotRegularFile:
      return c.cannotOpen.arg(shownName, c.notRegularFile);
    case Failure::CannotRead:
      return c.cannotRead.arg(shownName);
    case Failure::InvalidNumber:
      // The line number becomes text first because the arg() overload that fills several markers
      // at once takes strings only.
      return c.invalidNumber.arg(shownName, QString::number(m.line), QString::fromStdString(m.token));
    case Failure::NothingToDraw:
      return c.nothingToDraw.arg(shownName);
    case Failure::NotAMesh:
      // Without a reason the shorter sentence is used, so no message ends in an empty explanation.
      return reason.isEmpty() ? c.notAMesh.arg(shownName) : c.notAMeshBecause.arg(shownName, reason);
    case Failure::NotAModelFormat:
      return c.notAModelFormat.arg(shownName);
    case Failure::OutOfMemory:
      return c.notEnoughMemory.arg(shownName);
    case Failure::ReaderCrashed:
      return c.meshReaderCrashed.arg(shownName, reason);
    case Failure::ReaderTimedOut:
      return c.meshReaderTimedOut.arg(shownName).arg(m.seconds);
    case Failure::ReaderMissing:
      return c.meshReaderMissing.arg(shownName, reason);
  }
  return QString::fromStdString(m.message);
}

// Builds one sentence for each kind of loss, joined by spaces: 3 faces with bad indices plus
// triangle strips give two sentences. With nothing left out the text is empty, so finish() asks
// leftOut.any() before it shows a box.
QString leftOutText(const OpenedModel& m, const QString& shownName, const DialogCaptions& c) {
  QStringList sentences;
  const MeshLeftOut& left = m.leftOut;
  if (left.badIndexFaces > 0)
    sentences << c.leftOutBadIndex.arg(shownName, QString::number(left.badIndexFaces));
  if (left.droppedFaces > 0) {
    sentences << c.leftOutDropped.arg(shownName, QString::number(left.droppedFaces),
                                      QString::number(left.headerFaces));
  }
  if (left.triangleStrips) sentences << c.leftOutStrips.arg(shownName);
  return sentences.join(QLatin1Char(' '));
}

// Mirrors how finish() treats the settings' model: the two failures named here are those that do
// not empty it. The others share one text, which does not name the file.
QString startModelFailureText(const OpenedModel& m, const QString& shownName, const DialogCaptions& c) {
  using Failure = OpenedModel::Failure;
  switch (m.failure) {
    case Failure::OutOfMemory:
      return c.notEnoughMemory.arg(shownName);
    case Failure::InvalidNumber:
      return c.invalidNumber.arg(shownName, QString::number(m.line), QString::fromStdString(m.token));
    default:
      return c.dataFileNotFound;
  }
}

QString readReasonText(const FileContent& read, const DialogCaptions& c) {
  constexpr std::size_t kMegabyte = std::size_t{1} << 20;
  switch (read.status) {
    case ReadStatus::Ok:
      return {};
    case ReadStatus::CannotOpen:
    case ReadStatus::ReadFailed:
      // The reason arrives as bytes in the local encoding, unlike the model texts above, which are
      // converted from UTF-8.
      return QString::fromLocal8Bit(read.reason());
    case ReadStatus::NotRegular:
      return c.notRegularFile;
    case ReadStatus::TooLarge:
      // A limit of 67108864 bytes is told as 64 megabytes; 1500000 is no whole multiple and is
      // told in bytes. The first test keeps a limit of 0, whose remainder is also 0, from reading
      // as 0 megabytes.
      if (read.limit >= kMegabyte && read.limit % kMegabyte == 0)
        return c.largerThanMegabytes.arg(read.limit / kMegabyte);
      return c.largerThanBytes.arg(read.limit);
    case ReadStatus::OutOfMemory:
      return c.notEnoughMemoryToRead;
  }
  return {};
}

// Only an unreadable file needs a second reason, taken from readReasonText(); too many data sets
// are told with the limit that was passed.
QString animationFileProblemText(const AnimationFileProblem& p, const DialogCaptions& c) {
  using Code = AnimationFileProblem::Code;
  switch (p.code) {
    case Code::NotFound:
      return c.animationNotFound;
    case Code::CannotRead:
      return c.animationCannotRead.arg(p.file, readReasonText(p.read, c));
    case Code::BadDataSet:
      return c.animationBadDataSet;
    case Code::TooManyDataSets:
      return c.animationTooMany.arg(p.limit);
    case Code::TooFewDataSets:
      return c.animationTooFew;
  }
  return {};
}

}  // namespace kelmo
