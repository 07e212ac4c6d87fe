#pragma once
// Draws one ViewRequest (core/ViewRequest.h): the one entry for every
// producer of pictures, on screen or off.
#include <QImage>
#include <QString>

#include "core/ModelPoint.h"
#include "core/ViewRequest.h"
#include "fileio/FileProblem.h"
#include "model/CurrentModel.h"
#include "render/Renderer.h"

namespace kelmo {

// The renderer's request for this view of this model; faces, when given,
// hide lines and set the depth cue's range.
RenderRequest renderRequestFor(const ViewRequest& view, const TObjectDataList& model,
                               const ModelFaces* faces = nullptr);
// The same for the program's model, its faces included.
RenderRequest renderRequestFor(const ViewRequest& view, const CurrentModel& model);

// Fills `image` (Format_RGB32, normally of view.picture's size) with the
// picture. With view.postScript the same lines also go to the PostScript page
// at postScriptPath; returns false when that page could not be written, with
// the reason in `problem`. Without PostScript it always succeeds.
bool renderView(QImage& image, const ViewRequest& view, const CurrentModel& model, FileProblem& problem,
                const QString& postScriptPath = QStringLiteral("kelmo.ps"));
// Points alone, with the problem's English sentence in *error (when given).
bool renderView(QImage& image, const ViewRequest& view, const TObjectDataList& model, QString* error,
                const QString& postScriptPath = QStringLiteral("kelmo.ps"));

}  // namespace kelmo
