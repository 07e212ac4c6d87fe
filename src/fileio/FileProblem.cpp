/*
 * Turns a FileProblem into English: englishReason words the cause, and EnglishText sets it into a
 * sentence chosen by the code.
 */
#include "fileio/FileProblem.h"

namespace kelmo {

std::string englishReason(const FileProblem& p) {
  using Reason = FileProblem::Reason;
  switch (p.reason) {
    case Reason::Unknown:
      break;
    case Reason::System: {
      std::string words = p.detail;
      // One final full stop is dropped because EnglishText adds its own: "Disk full." becomes
      // "Disk full". A detail that is empty, or just a full stop, ends as "unknown error".
      if (!words.empty() && words.back() == '.') words.pop_back();
      if (!words.empty()) return words;
      break;
    }
    case Reason::FolderInTheWay:
      return "a folder of that name is in the way";
    case Reason::NotRegularFile:
      return "it is not a regular file";
    case Reason::NotOpen:
      return "the file is not open";
    case Reason::NoFolder:
      return "cannot create its folder";
    case Reason::InvalidName:
      return "a section or key name is not valid";
    case Reason::OldFileUnreadable:
      return "the file there could not be read (" + p.detail + ")";
    case Reason::NoPicture:
      return "there is no picture yet";
    case Reason::NoPageBegun:
      return "no page begun";
  }
  // Reached for Unknown and for a System reason without words.
  return "unknown error";
}

std::string EnglishText(const FileProblem& p) {
  using Code = FileProblem::Code;
  // Worked out before the code is looked at, although None ignores it and gives an empty string.
  std::string reason = englishReason(p);
  switch (p.code) {
    case Code::None:
      return {};
    case Code::CouldNotWrite:
      return "Could not write \"" + p.path + "\": " + reason + '.';
    case Code::CannotWritePostScript:
      // Unlike the other two sentences, this one ends without a full stop.
      return "Cannot write the PostScript file \"" + p.path + "\": " + reason;
    case Code::CannotSavePicture:
      return "Cannot save the picture \"" + p.path + "\": " + reason + '.';
  }
  return reason;
}

}  // namespace kelmo
