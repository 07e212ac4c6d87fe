#include "parallel/BackgroundJob.h"

#include <QMetaObject>

namespace kelmo {

// What a job's thread shares with the helper: where deliveries go, while
// the helper lives.
struct JobControl::Shared {
  std::mutex mutex;
  QObject* receiver = nullptr;  // guarded by mutex; null once the helper is going
};

void JobControl::deliver(std::function<void()> what) const {
  if (flags_->dropped.load()) return;
  const std::lock_guard lock(shared_->mutex);
  if (shared_->receiver == nullptr) return;
  // Looked at again on the GUI thread: a cancel may come while it is queued.
  QMetaObject::invokeMethod(
      shared_->receiver,
      [flags = flags_, what = std::move(what)] {
        if (!flags->dropped.load()) what();
      },
      Qt::QueuedConnection);
}

BackgroundJob::BackgroundJob(QObject* parent)
    : QObject(parent), shared_(std::make_shared<JobControl::Shared>()) {
  shared_->receiver = this;
}

BackgroundJob::~BackgroundJob() {
  {
    const std::lock_guard lock(shared_->mutex);
    shared_->receiver = nullptr;
  }
  for (Thread& t : threads_) t.flags->cancel.store(true);
  for (Thread& t : threads_) t.thread.join();
}

void BackgroundJob::start(Work work) {
  cancel();
  reap();
  auto flags = std::make_shared<JobControl::Flags>();
  newest_ = flags;
  running_ = true;
  const JobControl control(shared_, flags);
  threads_.push_back(Thread{std::thread([this, control, work = std::move(work), flags] {
                              std::function<void()> end;
                              try {
                                end = work(control);
                              } catch (...) {
                                // The work says how it failed in its result; one that throws ends without.
                              }
                              control.deliver([this, end = std::move(end)] {
                                running_ = false;
                                if (end) end();
                                emit ended();
                              });
                              flags->done.store(true);
                            }),
                            flags});
}

void BackgroundJob::cancel() {
  if (newest_) {
    newest_->dropped.store(true);
    newest_->cancel.store(true);
  }
  running_ = false;
}

void BackgroundJob::stop() {
  if (newest_) newest_->cancel.store(true);
}

bool BackgroundJob::idle() {
  reap();
  return threads_.empty();
}

void BackgroundJob::reap() {
  for (auto t = threads_.begin(); t != threads_.end();) {
    if (t->flags->done.load()) {
      t->thread.join();  // at its end already
      t = threads_.erase(t);
    } else {
      ++t;
    }
  }
}

}  // namespace kelmo
