#pragma once
// Everything the program asks of the desktop: modal questions, file
// dialogs, the beep, the help viewer, the clock, the display and the place of
// the settings file. The window talks only to this interface, so tests can
// script every answer instead of blocking on a real dialog.
#include <memory>
#include <optional>

#include <QSize>
#include <QString>

class QDialog;

namespace kelmo {

enum class MessageIcon { Stop, Exclamation, Question, Information };
enum class MessageButtons { Ok, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Yes, No, Cancel };

struct FileDialogRequest {
  QString fileName;     // initial file name, e.g. "*.ani"
  QString filter;       // "Bitmap (*.bmp)|*.bmp" style; empty for none
  QString title;        // the window's title; empty: the toolkit's Open or Save As
  QString folder = {};  // where the dialog starts when fileName names none; empty: the working folder
};

// A progress window with a Cancel button, shown while it lives.
class ProgressDialog {
 public:
  virtual ~ProgressDialog() = default;
  virtual void setFraction(double fraction) = 0;  // 0 to 1
  virtual bool cancelled() = 0;                   // Cancel was pressed
};

class Host {
 public:
  virtual ~Host() = default;

  virtual MessageAnswer messageBox(const QString& text, const QString& caption, MessageButtons buttons,
                                   MessageIcon icon) = 0;
  virtual std::optional<QString> openFileName(const FileDialogRequest& request) = 0;
  virtual std::optional<QString> saveFileName(const FileDialogRequest& request) = 0;
  // Shows a dialog of ours modally; returns its QDialog result code.
  virtual int execDialog(QDialog& dialog) = 0;
  // Shows a window of ours without waiting for it (the progress of work the
  // caller runs meanwhile); the caller hides it.
  virtual void showWindow(QDialog& window) = 0;
  virtual void beep() = 0;  // the warning sound of a refused command
  virtual void showHelp(const QString& helpFile, int context) = 0;
  virtual double monotonicSeconds() = 0;  // never goes backwards
  virtual void sleepMilliseconds(int ms) = 0;
  virtual QSize displaySize() = 0;
  virtual QString settingsFilePath() = 0;  // .../kelmo/Kelmo.ini
  // The folder the program was started in, before it went to its working
  // folder.
  virtual QString startFolder() = 0;
  // The list of recently opened models: $XDG_STATE_HOME/kelmo/recent-models.
  virtual QString recentModelsPath() = 0;
  // A window-modal progress window over the main window; cancel is its
  // button's caption.
  virtual std::unique_ptr<ProgressDialog> showProgress(const QString& text, const QString& caption,
                                                       const QString& cancel) = 0;
  // Ends the event loop; the program then exits with exitCode.
  virtual void quit(int exitCode) = 0;
};

// Turns "Bitmap (*.bmp)|*.bmp" into Qt's "Bitmap (*.bmp)".
QString qtFileFilter(const QString& pipeFilter);

}  // namespace kelmo
