#pragma once
// Why an export cannot run or did not finish, as a code with the parts a
// sentence needs, so the window can say it in the language it shows.
// EnglishText() is the sentence the command line prints.
#include <array>

#include <QString>

namespace kelmo {

struct ExportProblem {
  enum class Code {
    None,
    NoFrames,
    RangeOutside,      // numbers: first, last, frames in the animation
    SizeOutside,       // numbers: width, height, largest side
    FrameRateOutside,  // numbers: frames per second, the highest rate
    PatternUnclosed,   // file: the pattern, as for all Pattern codes
    PatternDigits,
    PatternInFolder,
    PatternTwice,
    PatternExtension,
    NeitherPatternNorVideo,  // file: the name as given
    CannotWrite,             // file and reason
    CouldNotWrite,           // file as given; detail: the system's words (the final write of a picture)
    Cancelled,               // file
    Stated,                  // detail: a whole sentence from a lower layer (a PostScript page)
  };
  enum class Reason {
    None,
    System,             // detail: the system's or the video library's own words
    FolderMissing,      // folder
    NotAFolder,         // folder
    FolderNotWritable,  // folder
    IsFolder,
    NotRegularFile,  // a FIFO, device or socket stands there
    CannotEncode,
    VideoNeedsEvenSize,
    VideoTooSmall,
    NoEncoder,  // detail: the container, "mp4"
    NothingMoreWritten,
    Interleaved,  // detail: the stereo format's command-line name; a vector file cannot hold it
  };

  Code code = Code::None;
  Reason reason = Reason::None;
  QString file;    // CannotWrite and Cancelled: the absolute path as shown
  QString folder;  // the folder the reason is about, as shown
  QString detail;
  std::array<int, 3> numbers{};

  bool empty() const { return code == Code::None; }
};

// The absolute path in the system's separators, as messages name files.
QString ShownPath(const QString& path);

// CannotWrite for `path`, named by ShownPath.
ExportProblem cannotWriteProblem(const QString& path, ExportProblem::Reason reason, QString detail = {});

QString EnglishText(const ExportProblem& problem);

}  // namespace kelmo
