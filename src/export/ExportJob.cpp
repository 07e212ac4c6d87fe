#include "export/ExportJob.h"

namespace kelmo {

ExportJob::ExportJob(AnimationExportRequest request, TObjectDataList model, ModelFaces faces, QObject* parent)
    : QObject(parent), model_(std::move(model)), faces_(std::move(faces)), request_(std::move(request)) {
  request_.view.model = &model_;
  request_.view.faces = &faces_;
}

ExportJob::~ExportJob() {
  if (thread_ != nullptr) {
    cancel();
    thread_->wait();
    delete thread_;
  }
}

void ExportJob::start() {
  if (thread_ != nullptr) return;
  thread_ = QThread::create([this] {
    ExportOutcome outcome = ExportAnimation(
        request_,
        [this](const ExportProgress& p) {
          QMetaObject::invokeMethod(
              this, [this, p] { emit progressed(p.done, p.total, p.secondsLeft); }, Qt::QueuedConnection);
        },
        cancel_);
    QMetaObject::invokeMethod(
        this,
        [this, outcome = std::move(outcome)] {
          outcome_ = outcome;
          emit finished(outcome_.ok, outcome_.cancelled, outcome_.message);
        },
        Qt::QueuedConnection);
  });
  thread_->start();
}

}  // namespace kelmo
