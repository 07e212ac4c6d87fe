#pragma once
// Where the open and save dialogs of models, pictures and animations start:
// with the user's own files, never in the program's working folder (which
// the installed program keeps hidden in the user's data folder).
#include <QString>

namespace kelmo {

// The first of these that is a folder: the folder of `openedModel` (a model
// file the user opened; empty while the settings' own model is shown), then
// `startedIn` (the folder the program was started in) when it can be written
// and is not the file system's root, then `pictures`, then `home`.
QString documentFolder(const QString& openedModel, const QString& startedIn, const QString& pictures,
                       const QString& home);

}  // namespace kelmo
