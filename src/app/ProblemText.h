#pragma once
// The sentences the window shows when opening a model or an export fails,
// made from the failure's code and the captions of the language shown.
#include <QString>

#include "export/ExportProblem.h"
#include "model/mesh/ModelOpening.h"
#include "settings/DialogCaptions.h"

namespace kelmo {

QString ExportProblemText(const ExportProblem& problem, const DialogCaptions& captions);

// shownName is the file as the user gave it.
QString OpenFailureText(const OpenedModel& opened, const QString& shownName, const DialogCaptions& captions);
// What an opened file holds that is not drawn; empty when everything is.
QString LeftOutText(const OpenedModel& opened, const QString& shownName, const DialogCaptions& captions);

}  // namespace kelmo
