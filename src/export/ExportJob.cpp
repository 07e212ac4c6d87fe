/*
 * Runs one animation export on a background job: start() hands over the work, progress comes back
 * through deliver(), and the outcome is stored before finished is emitted.
 */
#include "export/ExportJob.h"

namespace kelmo {

ExportJob::ExportJob(AnimationExportRequest request, TObjectDataList model, ModelFaces faces, QObject* parent)
    : QObject(parent), model_(std::move(model)), faces_(std::move(faces)), request_(std::move(request)) {
  // The view holds pointers, so they must aim at this object's copies.
  request_.view.model = &model_;
  request_.view.faces = &faces_;
}

ExportJob::~ExportJob() = default;

void ExportJob::start() {
  if (started_) return;
  started_ = true;
  job_.run<ExportOutcome>(
      [this](const JobControl& job) {
        return ExportAnimation(
            request_,
            [this, &job](const ExportProgress& p) {
              job.deliver([this, p] { emit progressed(p.done, p.total, p.secondsLeft); });
            },
            job.cancelFlag());
      },
      [this](ExportOutcome outcome) {
        outcome_ = std::move(outcome);
        emit finished(outcome_.ok, outcome_.cancelled, outcome_.message);
      });
  // A cancel() made before start() is repeated here so that it reaches the run just begun.
  if (cancelled_) job_.stop();
}

void ExportJob::cancel() {
  cancelled_ = true;
  job_.stop();
}

}  // namespace kelmo
