#pragma once
// A Host for tests: records every question and gives scripted answers. An
// unscripted question gets the safe answer (Cancel, no file, dialog rejected)
// and is counted in `unscripted`, so a test can assert nothing was missed.
// A scripted answer that the box does not offer (Yes to an OK box) counts as
// unscripted too and is replaced by the safe answer.
#include <deque>
#include <functional>
#include <vector>

#include "platform/Host.h"

namespace kelmo {

class ScriptedHost : public Host {
 public:
  enum class Kind { Message, OpenFile, SaveFile, Dialog, Window, Beep, Help, Progress };
  struct Event {
    Kind kind;
    QString text;  // message text, or help file
    QString caption;
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::Information;
    FileDialogRequest request;
    int context = 0;     // help context
    QString dialogName;  // a dialog's or window's object name
    QString cancel;      // a progress window's button
  };

  std::vector<Event> events;
  std::deque<MessageAnswer> messageAnswers;
  std::deque<std::optional<QString>> openAnswers;
  std::deque<std::optional<QString>> saveAnswers;
  std::deque<std::function<int(QDialog&)>> dialogScripts;
  int unscripted = 0;
  // A progress window reports Cancel once it has been asked this many
  // times; negative: never. Fractions it was given are in progressFractions.
  int cancelProgressAfter = -1;
  std::vector<double> progressFractions;
  int progressOpen = 0;  // progress windows alive now

  QSize display{1024, 768};
  QString settingsPath;    // empty: <XDG_CONFIG_HOME>/kelmo/Kelmo.ini
  QString recentPath;      // empty: <XDG_STATE_HOME>/kelmo/recent-models
  QString startedIn;       // empty: the current folder
  bool realClock = false;  // false: every clock read advances `clock` by clockStep
  double clock = 1000.0;
  double clockStep = 0.001;
  std::vector<int> sleeps;
  std::vector<int> quits;  // exit codes passed to quit()

  MessageAnswer messageBox(const QString& text, const QString& caption, MessageButtons buttons,
                           MessageIcon icon) override;
  std::optional<QString> openFileName(const FileDialogRequest& request) override;
  std::optional<QString> saveFileName(const FileDialogRequest& request) override;
  int execDialog(QDialog& dialog) override;
  // Recorded and shown, so a test can find it and press its buttons.
  void showWindow(QDialog& window) override;
  void beep() override;
  void showHelp(const QString& helpFile, int context) override;
  double monotonicSeconds() override;
  void sleepMilliseconds(int ms) override;
  QSize displaySize() override { return display; }
  QString settingsFilePath() override;
  QString recentModelsPath() override;
  QString startFolder() override;
  std::unique_ptr<ProgressDialog> showProgress(const QString& text, const QString& caption,
                                               const QString& cancel) override;
  void quit(int exitCode) override;

  int count(Kind kind) const;
  std::vector<QString> messageTexts() const;

 private:
  std::optional<QString> fileAnswer(Kind kind, const FileDialogRequest& request,
                                    std::deque<std::optional<QString>>& answers);
};

}  // namespace kelmo
