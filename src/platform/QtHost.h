#pragma once
#include <QElapsedTimer>
#include <QPointer>

#include "platform/HelpWindow.h"
#include "platform/Host.h"

namespace kelmo {

// The real desktop: QMessageBox, QFileDialog, our help window, the screen.
class QtHost : public Host {
 public:
  QtHost();
  ~QtHost() override;

  MessageAnswer messageBox(const QString& text, const QString& caption, MessageButtons buttons,
                           MessageIcon icon) override;
  std::optional<QString> openFileName(const FileDialogRequest& request) override;
  std::optional<QString> saveFileName(const FileDialogRequest& request) override;
  int execDialog(QDialog& dialog) override;
  void showWindow(QDialog& window) override;
  void beep() override;
  void showHelp(const QString& helpFile, int context) override;
  double monotonicSeconds() override;
  void sleepMilliseconds(int ms) override;
  QSize displaySize() override;
  QString settingsFilePath() override;
  QString startFolder() override;  // the one set below, else the working folder
  void setStartFolder(const QString& folder) { startFolder_ = folder; }
  QString recentModelsPath() override;
  std::unique_ptr<ProgressDialog> showProgress(const QString& text, const QString& caption,
                                               const QString& cancel) override;
  void quit(int exitCode) override;

  HelpWindow* helpWindow() const { return help_; }  // null until help was shown

  // The window the program's questions belong to (the main window). Boxes
  // and file dialogs open over the modal dialog shown at the time, else over
  // this window while it is shown; before it is shown they stand alone.
  void setOwnerWindow(QWidget* window) { owner_ = window; }
  QWidget* dialogParent() const;

 private:
  QPointer<QWidget> owner_;
  QString startFolder_;
  QElapsedTimer clock_;
  QPointer<HelpWindow> help_;  // made on first use
};

}  // namespace kelmo
