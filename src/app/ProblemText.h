#pragma once
// The sentences the window shows when opening a model or an export fails,
// made from the failure's code and the captions of the language shown.
#include <cstddef>
#include <utility>

#include <QString>

#include "export/ExportProblem.h"
#include "fileio/ReadFile.h"
#include "model/mesh/ModelOpening.h"
#include "settings/DialogCaptions.h"

namespace kelmo {

QString exportProblemText(const ExportProblem& problem, const DialogCaptions& captions);

// shownName is the file as the user gave it.
QString openFailureText(const OpenedModel& opened, const QString& shownName, const DialogCaptions& captions);
// What an opened file holds that is not drawn; empty when everything is.
QString leftOutText(const OpenedModel& opened, const QString& shownName, const DialogCaptions& captions);
// The settings' model failing at start, in the words of its own messages.
QString startModelFailureText(const OpenedModel& opened, const QString& shownName,
                              const DialogCaptions& captions);

// Why a file could not be read into memory (readWholeFile), as a phrase
// without a final full stop; the system's own words where it gave them.
QString readReasonText(const FileContent& read, const DialogCaptions& captions);

// What reading an animation file tells the user: a failure, or a part of
// the file that was not read.
struct AnimationFileProblem {
  enum class Code {
    NotFound,         // no file to read
    CannotRead,       // there, but too large or too big for memory: read says why
    BadDataSet,       // one data set that is no pose
    TooManyDataSets,  // more than the table holds: limit
    TooFewDataSets,   // not enough poses for an animation
  };
  explicit AnimationFileProblem(Code code, QString file = {}, FileContent read = {}, int limit = 0)
      : code(code), file(std::move(file)), read(std::move(read)), limit(limit) {}
  Code code;
  QString file;
  FileContent read;  // CannotRead: its status and limit, no bytes
  int limit;         // TooManyDataSets
};
QString animationFileProblemText(const AnimationFileProblem& problem, const DialogCaptions& captions);

}  // namespace kelmo
