#pragma once
// An animation export as a background job, so the window stays live: the
// progress, the end and its reason arrive as queued signals on the thread
// that started the job.
#include <QObject>

#include "export/AnimationExport.h"
#include "parallel/BackgroundJob.h"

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
  // The export stops at its next frame, removes what it wrote and still ends with finished.
  // A cancel before start() stops the export at its first frame.
  void cancel();
  bool running() const { return job_.running(); }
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
  bool started_ = false;
  bool cancelled_ = false;
  BackgroundJob job_;  // last: it goes first, with the thread that reads the members above
};

}  // namespace kelmo
