#include "render/ViewRender.h"

#include <optional>

#include "render/PostScriptWriter.h"

namespace kelmo {

RenderRequest renderRequestFor(const ViewRequest& view, const TObjectDataList& model) {
  RenderRequest request;
  request.model = &model;
  request.pose = view.pose;
  request.options = view.options;
  request.screenWidth = view.screen.width;
  request.screenHeight = view.screen.height;
  return request;
}

bool renderView(QImage& image, const ViewRequest& view, const TObjectDataList& model, QString* error,
                const QString& postScriptPath) {
  std::optional<PostScriptWriter> postScript;
  if (view.postScript) postScript.emplace(postScriptPath);
  const bool ok = renderPicture(image, renderRequestFor(view, model), postScript ? &*postScript : nullptr);
  if (!ok && postScript && error != nullptr) *error = postScript->errorString();
  return ok || !postScript;
}

}  // namespace kelmo
