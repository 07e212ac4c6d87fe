#pragma once
// An animation export on a thread of its own, so the window stays live: the
// progress, the end and its reason arrive as queued signals on the thread
// that started the job.
#include <atomic>

#include <QObject>
#include <QThread>

#include "export/AnimationExport.h"

namespace kelmo {

class ExportJob : public QObject {
  Q_OBJECT
 public:
  // The job keeps its own copy of the model and its faces, so the caller's may change.
  ExportJob(AnimationExportRequest request, TObjectDataList model, ModelFaces faces = {},
            QObject* parent = nullptr);
  ~ExportJob() override;  // cancels and waits for a running export
  ExportJob(const ExportJob&) = delete;
  ExportJob& operator=(const ExportJob&) = delete;

  void start();
  void cancel() { cancel_.store(true); }
  bool running() const { return thread_ != nullptr && thread_->isRunning(); }
  const ExportOutcome& outcome() const { return outcome_; }

 signals:
  void progressed(int done, int total, double secondsLeft);
  // After this the outcome is final; cancelled exports end with ok false.
  void finished(bool ok, bool cancelled, const QString& message);

 private:
  TObjectDataList model_;
  ModelFaces faces_;
  AnimationExportRequest request_;
  ExportOutcome outcome_;
  std::atomic<bool> cancel_{false};
  QThread* thread_ = nullptr;
};

}  // namespace kelmo
