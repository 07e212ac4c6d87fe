#pragma once
// Why a file could not be written, as a code with the parts a sentence
// needs, so the window can say it in the language it shows. EnglishText()
// is the sentence the command line prints and the English window shows.
// Plain C++, no Qt, like the rest of this layer.
#include <string>

namespace kelmo {

struct FileProblem {
  enum class Code {
    None,
    CouldNotWrite,          // "Could not write <path>: <reason>."
    CannotWritePostScript,  // the PostScript file of a picture
    CannotSavePicture,      // a picture saved as a bitmap
  };
  enum class Reason {
    Unknown,
    System,          // detail: the system's or a library's own words
    FolderInTheWay,  // a folder stands under the file's name
    NotRegularFile,  // a FIFO, device or socket stands there
    NotOpen,
    NoFolder,           // the file's folder could not be made
    InvalidName,        // a settings section or key name
    OldFileUnreadable,  // detail: why the file there could not be read
    NoPicture,          // nothing has been drawn yet
    NoPageBegun,
  };

  Code code = Code::None;
  Reason reason = Reason::Unknown;
  std::string path;  // as the sentence names it
  std::string detail;

  bool empty() const { return code == Code::None; }
};

// The reason alone, without a final full stop.
std::string englishReason(const FileProblem& problem);
std::string EnglishText(const FileProblem& problem);

}  // namespace kelmo
