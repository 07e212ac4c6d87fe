/*
 * Answers a program's desktop requests from queues and plain fields that a test fills beforehand.
 * Message boxes, file dialogs, modal dialogs, windows, beeps, help and progress windows are
 * appended to one event list in call order, while sleeps and exit codes go to lists of their own.
 * Questions then take the front entry of their queue, so answers must be queued in the order the
 * questions will come. Time is simulated unless the real clock is switched on, and progress
 * windows report back into the host that made them.
 */
#include "platform/ScriptedHost.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include <QDialog>
#include <QDir>

namespace kelmo {

namespace {

MessageAnswer safeAnswer(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::YesNoCancel:
      return MessageAnswer::Cancel;
    case MessageButtons::YesNo:
      return MessageAnswer::No;
    case MessageButtons::Ok:
      break;
  }
  return MessageAnswer::Ok;
}

// The three-button case accepts whatever is not Ok, so a value added to the answer enum would pass
// here.
bool offers(MessageButtons buttons, MessageAnswer answer) {
  switch (buttons) {
    case MessageButtons::Ok:
      return answer == MessageAnswer::Ok;
    case MessageButtons::YesNo:
      return answer == MessageAnswer::Yes || answer == MessageAnswer::No;
    case MessageButtons::YesNoCancel:
      return answer != MessageAnswer::Ok;
  }
  return false;
}

template <typename T>
std::optional<T> popFront(std::deque<T>& queue) {
  if (queue.empty()) return std::nullopt;
  // Moved out before the pop, which destroys the element.
  T value = std::move(queue.front());
  queue.pop_front();
  return value;
}

}  // namespace

MessageAnswer ScriptedHost::messageBox(const QString& text, const QString& caption, MessageButtons buttons,
                                       MessageIcon icon) {
  Event event{Kind::Message, text, caption, buttons, icon, {}, 0, {}, {}};
  events.push_back(event);
  // The answer is used up even when the box does not offer it: Yes queued for an OK box is
  // dropped, Ok is returned, and the next box gets the next answer.
  const std::optional<MessageAnswer> answer = popFront(messageAnswers);
  if (answer && offers(buttons, *answer)) return *answer;
  ++unscripted;
  return safeAnswer(buttons);
}

std::optional<QString> ScriptedHost::openFileName(const FileDialogRequest& request) {
  return fileAnswer(Kind::OpenFile, request, openAnswers);
}

std::optional<QString> ScriptedHost::saveFileName(const FileDialogRequest& request) {
  return fileAnswer(Kind::SaveFile, request, saveAnswers);
}

std::optional<QString> ScriptedHost::fileAnswer(Kind kind, const FileDialogRequest& request,
                                                std::deque<std::optional<QString>>& answers) {
  events.push_back(Event{kind, {}, {}, MessageButtons::Ok, MessageIcon::Information, request, 0, {}, {}});
  // An empty queue counts as unscripted, while a queued nullopt is a scripted cancel and does not,
  // though the caller gets nullopt both times.
  if (answers.empty()) {
    ++unscripted;
    return std::nullopt;
  }
  // Copied apart: GCC 12 misreads a moved optional<QString> as uninitialised.
  const bool chosen = answers.front().has_value();
  const QString name = chosen ? *answers.front() : QString();
  answers.pop_front();
  return chosen ? std::optional<QString>(name) : std::nullopt;
}

int ScriptedHost::execDialog(QDialog& dialog) {
  Event event{Kind::Dialog,        {}, {}, MessageButtons::Ok, MessageIcon::Information, {}, 0,
              dialog.objectName(), {}};
  // Recorded before the script runs, so whatever the script triggers comes later in the list.
  events.push_back(event);
  // The script leaves the queue before it is called, so a dialog opened from inside it takes the
  // next script. Its return value stands as the dialog's result.
  if (auto script = popFront(dialogScripts)) return (*script)(dialog);
  ++unscripted;
  return QDialog::Rejected;
}

void ScriptedHost::showWindow(QDialog& window) {
  events.push_back(Event{
      Kind::Window, {}, {}, MessageButtons::Ok, MessageIcon::Information, {}, 0, window.objectName(), {}});
  window.show();
}

void ScriptedHost::beep() {
  events.push_back(Event{Kind::Beep, {}, {}, MessageButtons::Ok, MessageIcon::Information, {}, 0, {}, {}});
}

void ScriptedHost::showHelp(const QString& helpFile, int context) {
  events.push_back(
      Event{Kind::Help, helpFile, {}, MessageButtons::Ok, MessageIcon::Information, {}, context, {}, {}});
}

double ScriptedHost::monotonicSeconds() {
  if (realClock) {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double>(since).count();
  }
  // The reading is taken before the step: with the defaults the first two calls give 1000.0 and
  // 1000.001.
  const double reading = clock;
  clock += clockStep;
  return reading;
}

void ScriptedHost::sleepMilliseconds(int ms) {
  // Zero and negative requests are recorded too, but they leave the clock alone.
  sleeps.push_back(ms);
  if (ms <= 0) return;
  if (realClock) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  } else {
    // Simulated time jumps instead of blocking; 250 ms adds 0.25, which integer division would
    // lose.
    clock += ms / 1000.0;
  }
}

QString ScriptedHost::startFolder() { return startedIn.isEmpty() ? QDir::currentPath() : startedIn; }

QString ScriptedHost::settingsFilePath() {
  if (!settingsPath.isEmpty()) return settingsPath;
  QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (configHome.isEmpty()) configHome = QDir::homePath() + QStringLiteral("/.config");
  return configHome + QStringLiteral("/kelmo/Kelmo.ini");
}

QString ScriptedHost::recentModelsPath() {
  if (!recentPath.isEmpty()) return recentPath;
  QString stateHome = qEnvironmentVariable("XDG_STATE_HOME");
  if (stateHome.isEmpty()) stateHome = QDir::homePath() + QStringLiteral("/.local/state");
  return stateHome + QStringLiteral("/kelmo/recent-models");
}

namespace {

// Keeps a reference to the host and updates it on destruction, so the host must outlive every
// progress window it hands out.
class ScriptedProgress : public ProgressDialog {
 public:
  explicit ScriptedProgress(ScriptedHost& host) : host_(host) { ++host_.progressOpen; }
  ~ScriptedProgress() override { --host_.progressOpen; }
  void setFraction(double fraction) override { host_.progressFractions.push_back(fraction); }
  bool cancelled() override {
    ++asked_;
    // With a limit of 2 the first two calls return false and the third and later ones true; with 0
    // the first call already cancels. The tally belongs to one window, so the next starts afresh.
    return host_.cancelProgressAfter >= 0 && asked_ > host_.cancelProgressAfter;
  }

 private:
  ScriptedHost& host_;
  int asked_ = 0;
};

}  // namespace

std::unique_ptr<ProgressDialog> ScriptedHost::showProgress(const QString& text, const QString& caption,
                                                           const QString& cancel) {
  Event e{};
  e.kind = Kind::Progress;
  e.text = text;
  e.caption = caption;
  e.cancel = cancel;
  events.push_back(e);
  return std::make_unique<ScriptedProgress>(*this);
}

// Returns to the caller, so code after a quit request still runs.
void ScriptedHost::quit(int exitCode) { quits.push_back(exitCode); }

int ScriptedHost::count(Kind kind) const {
  return static_cast<int>(
      std::count_if(events.begin(), events.end(), [kind](const Event& e) { return e.kind == kind; }));
}

std::vector<QString> ScriptedHost::messageTexts() const {
  std::vector<QString> texts;
  for (const Event& e : events) {
    // The filter matters because help and progress events use the text field as well.
    if (e.kind == Kind::Message) texts.push_back(e.text);
  }
  return texts;
}

}  // namespace kelmo
