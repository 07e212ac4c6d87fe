#pragma once
// The sentences of a failed file write in the window's language. The
// English is fileio's EnglishText(), the same the command line prints; the
// German and Spanish are worded here.
#include <QString>

#include "fileio/FileProblem.h"
#include "settings/LanguageTable.h"

namespace kelmo {

QString fileProblemText(const FileProblem& problem, Language language);

// The failure of writing the settings at exit, which says so first.
QString settingsNotSavedText(const FileProblem& problem, Language language);

}  // namespace kelmo
