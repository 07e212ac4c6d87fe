#pragma once
// Long work off the GUI thread - reading a model, exporting pictures and
// animations - started from the GUI thread, its progress and its result
// delivered back to that thread as queued calls. The newest job wins:
// starting one cancels the one before, whose deliveries are dropped from
// then on. Nothing here waits for a job, except the destructor for the
// threads of cancelled jobs, which stop at their next look at the flag.
//
//   jobs.run<OpenedModel>(
//       [file](const JobControl& job) { return openModel(file, file, job.progressTo(...)); },
//       [this](OpenedModel opened) { show(opened); });   // on the GUI thread
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <QObject>

namespace kelmo {

class JobControl {
 public:
  // Raised by cancel(), stop(), a newer job and the helper's end.
  bool cancelled() const { return flags_->cancel.load(); }
  const std::atomic<bool>& cancelFlag() const { return flags_->cancel; }
  // Runs what on the GUI thread, unless the job has been cancelled (not
  // only stopped) by then.
  void deliver(std::function<void()> what) const;

 private:
  friend class BackgroundJob;
  struct Shared;
  struct Flags {
    std::atomic<bool> cancel{false};   // the work stops
    std::atomic<bool> dropped{false};  // nothing more of it is delivered
    std::atomic<bool> done{false};     // its thread is at its end
  };
  JobControl(std::shared_ptr<Shared> shared, std::shared_ptr<Flags> flags)
      : shared_(std::move(shared)), flags_(std::move(flags)) {}
  std::shared_ptr<Shared> shared_;
  std::shared_ptr<Flags> flags_;
};

class BackgroundJob : public QObject {
  Q_OBJECT
 public:
  // The work returns what to run on the GUI thread at its end.
  using Work = std::function<std::function<void()>(const JobControl&)>;

  explicit BackgroundJob(QObject* parent = nullptr);
  ~BackgroundJob() override;  // cancels every job and waits for their threads
  BackgroundJob(const BackgroundJob&) = delete;
  BackgroundJob& operator=(const BackgroundJob&) = delete;

  void start(Work work);
  // work returns a Result; done gets it on the GUI thread.
  template <class Result, class W, class Done>
  void run(W work, Done done) {
    start([work = std::move(work), done = std::move(done)](const JobControl& job) {
      auto result = std::make_shared<Result>(work(job));
      return std::function<void()>([done, result] { done(std::move(*result)); });
    });
  }

  // The newest job stops; nothing more of it arrives.
  void cancel();
  // The newest job stops, and still delivers its end (a cancelled export
  // says what it removed).
  void stop();
  // The newest job has neither ended nor been cancelled.
  bool running() const { return running_; }
  // No thread of any job, cancelled ones too, is still at work.
  bool idle();

 signals:
  // After the newest job's end was delivered.
  void ended();

 private:
  struct Thread {
    std::thread thread;
    std::shared_ptr<JobControl::Flags> flags;
  };
  void reap();

  std::shared_ptr<JobControl::Shared> shared_;
  std::vector<Thread> threads_;
  std::shared_ptr<JobControl::Flags> newest_;
  bool running_ = false;
};

}  // namespace kelmo
