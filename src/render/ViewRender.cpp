/*
 * Turns a view and a model into a RenderRequest and hands it to renderPicture, with a
 * PostScriptWriter only when the view asks for one. Both renderView overloads meet in
 * RenderRequested; the one for points alone passes no faces and turns the FileProblem into an
 * English sentence.
 */
#include "render/ViewRender.h"

#include <optional>

#include "render/PostScriptWriter.h"

namespace kelmo {

RenderRequest renderRequestFor(const ViewRequest& view, const TObjectDataList& model,
                               const ModelFaces* faces) {
  // Holds pointers to the model and faces, so both must outlive it. roughFaces keeps its default,
  // false, which gives the exact picture.
  RenderRequest request;
  request.model = &model;
  request.faces = faces;
  request.pose = view.pose;
  request.options = view.options;
  request.screenWidth = view.screen.width;
  request.screenHeight = view.screen.height;
  return request;
}

RenderRequest renderRequestFor(const ViewRequest& view, const CurrentModel& model) {
  return renderRequestFor(view, model.points(), &model.faces());
}

namespace {

bool RenderRequested(QImage& image, const ViewRequest& view, const RenderRequest& request,
                     FileProblem& problem, const QString& postScriptPath) {
  std::optional<PostScriptWriter> postScript;
  if (view.postScript) postScript.emplace(postScriptPath);
  const bool ok = renderPicture(image, request, postScript ? &*postScript : nullptr);
  if (!ok && postScript) problem = postScript->problem();
  // Without a writer the answer is true whatever renderPicture returned, and problem stays
  // untouched.
  return ok || !postScript;
}

}  // namespace

bool renderView(QImage& image, const ViewRequest& view, const TObjectDataList& model, QString* error,
                const QString& postScriptPath) {
  FileProblem problem;
  if (RenderRequested(image, view, renderRequestFor(view, model), problem, postScriptPath)) return true;
  if (error != nullptr) *error = QString::fromStdString(EnglishText(problem));
  return false;
}

bool renderView(QImage& image, const ViewRequest& view, const CurrentModel& model, FileProblem& problem,
                const QString& postScriptPath) {
  return RenderRequested(image, view, renderRequestFor(view, model), problem, postScriptPath);
}

}  // namespace kelmo
