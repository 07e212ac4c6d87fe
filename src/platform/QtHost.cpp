/*
 * Carries out the program's requests to the desktop with Qt widgets and system calls. Message
 * boxes and file dialogs run their own event loop and return only once answered, while the help
 * and progress windows are shown and control comes straight back. Message boxes, file dialogs and
 * progress windows get their parent from dialogParent(), which keeps them above whatever the user
 * is working in. The help window is created at the first request and then reused, and the clock
 * counts from the construction of the host.
 */
#include "platform/QtHost.h"

#include <algorithm>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QStringList>
#include <QThread>

#include "settings/Settings.h"

namespace kelmo {

namespace {

QMessageBox::Icon qtIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Stop:
      return QMessageBox::Critical;
    case MessageIcon::Exclamation:
      return QMessageBox::Warning;
    case MessageIcon::Question:
      return QMessageBox::Question;
    case MessageIcon::Information:
      break;
  }
  return QMessageBox::Information;
}

// The buttons of a box, the one Enter presses, and the one Escape or closing the box stands for.
// escapeAnswer has to name the same choice as escapeButton.
struct ButtonSet {
  QMessageBox::StandardButtons buttons;
  QMessageBox::StandardButton defaultButton;
  QMessageBox::StandardButton escapeButton;
  MessageAnswer escapeAnswer;
};

// Enter means Yes in both question forms; Escape means No, or Cancel where that button exists.
ButtonSet qtButtons(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::YesNo:
      return {QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, QMessageBox::No, MessageAnswer::No};
    case MessageButtons::YesNoCancel:
      return {QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes, QMessageBox::Cancel,
              MessageAnswer::Cancel};
    case MessageButtons::Ok:
      break;
  }
  return {QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok, MessageAnswer::Ok};
}

bool isWildcard(const QString& name) {
  return name.contains(u'*') || name.contains(u'?') || name.contains(u'[');
}

// Qt's own widget dialog, where a wildcard in the name box is a filter for
// the listing, not a file name.
// Typing "*.bmp" and pressing Enter lists the matching files and keeps the
// dialog open.
class FileDialog : public QFileDialog {
 public:
  FileDialog(const FileDialogRequest& request, AcceptMode mode, QWidget* parent) : QFileDialog(parent) {
    // accept() looks up the name box as a child widget, which a native dialog would not have.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(mode);
    // The program reports a missing file and asks about replacing one itself.
    setFileMode(QFileDialog::AnyFile);
    setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.title.isEmpty()) {
      setWindowTitle(request.title);
    } else {
      setWindowTitle(mode == AcceptOpen ? tr("Open") : tr("Save As"));
    }

    // For example, "Bitmap (*.bmp)|*.bmp|All|*" becomes the two entries "Bitmap (*.bmp)" and "All
    // (*)".
    const QString filter = qtFileFilter(request.filter);
    if (!filter.isEmpty()) baseFilters_ = filter.split(QStringLiteral(";;"));

    QString name = request.fileName;
    QString folder = request.folder.isEmpty() ? QDir::currentPath() : request.folder;
    if (name.contains(u'/')) {
      const QFileInfo info(QDir(folder).filePath(name));
      folder = info.absolutePath();
      name = info.fileName();
    }
    setDirectory(folder);
    if (isWildcard(name)) {
      useWildcard(name);
    } else if (!baseFilters_.isEmpty()) {
      setNameFilters(baseFilters_);
    }
    if (!name.isEmpty()) selectFile(name);
  }

  void accept() override {
    auto* nameEdit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const QString typed = nameEdit ? nameEdit->text().trimmed() : QString();
    if (isWildcard(typed) && !typed.contains(u'/')) {
      useWildcard(typed);
      return;
    }
    QFileDialog::accept();
  }

 private:
  // A wildcard that one of the filters already stands for selects that filter;
  // any other is put in front of them.
  void useWildcard(const QString& pattern) {
    static const QRegularExpression patternsInLabel(QStringLiteral("\\(([^()]*)\\)\\s*$"));
    // The whole text in the parentheses has to match: "*.bmp" selects "Bitmap (*.bmp)" but not
    // "Images (*.bmp *.png)".
    for (const QString& filter : baseFilters_) {
      const QRegularExpressionMatch m = patternsInLabel.match(filter);
      if (m.hasMatch() && m.captured(1).trimmed() == pattern) {
        // Setting the base list again removes a pattern typed earlier.
        setNameFilters(baseFilters_);
        selectNameFilter(filter);
        return;
      }
    }
    // Starting from the base list means that only the latest typed pattern is kept in front. An
    // entry without a label is the bare pattern itself and is not matched above, so removeAll()
    // prevents a duplicate.
    QStringList filters = baseFilters_;
    filters.removeAll(pattern);
    filters.prepend(pattern);
    setNameFilters(filters);
    selectNameFilter(pattern);
  }

  QStringList baseFilters_;
};

std::optional<QString> runFileDialog(const FileDialogRequest& request, QFileDialog::AcceptMode mode,
                                     QWidget* parent) {
  FileDialog dialog(request, mode, parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty()) return std::nullopt;
  return files.first();
}

}  // namespace

QtHost::QtHost() { clock_.start(); }

// The help window has no parent that would delete it. If help was never opened, the pointer is
// null and delete does nothing.
QtHost::~QtHost() { delete help_.data(); }

// An open modal dialog comes before the main window, so a question raised from it appears above
// it. Hidden windows are passed over, and without a visible one the new dialog has no parent.
QWidget* QtHost::dialogParent() const {
  if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && modal->isVisible())
    return modal;
  if (owner_ && owner_->isVisible()) return owner_;
  return nullptr;
}

MessageAnswer QtHost::messageBox(const QString& text, const QString& caption, MessageButtons buttons,
                                 MessageIcon icon) {
  const ButtonSet set = qtButtons(buttons);
  QMessageBox box(qtIcon(icon), caption, text, set.buttons, dialogParent());
  box.setDefaultButton(set.defaultButton);
  box.setEscapeButton(set.escapeButton);
  box.exec();
  switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok:
      return MessageAnswer::Ok;
    case QMessageBox::Yes:
      return MessageAnswer::Yes;
    case QMessageBox::No:
      return MessageAnswer::No;
    case QMessageBox::Cancel:
      return MessageAnswer::Cancel;
    // Reached when the box ended without one of the standard buttons above.
    default:
      return set.escapeAnswer;
  }
}

std::optional<QString> QtHost::openFileName(const FileDialogRequest& request) {
  return runFileDialog(request, QFileDialog::AcceptOpen, dialogParent());
}

std::optional<QString> QtHost::saveFileName(const FileDialogRequest& request) {
  return runFileDialog(request, QFileDialog::AcceptSave, dialogParent());
}

int QtHost::execDialog(QDialog& dialog) { return dialog.exec(); }

void QtHost::showWindow(QDialog& window) { window.show(); }

void QtHost::beep() { QApplication::beep(); }

void QtHost::showHelp(const QString& helpFile, int context) {
  if (!help_) help_ = new HelpWindow;
  help_->showTopic(helpFile, context);
  help_->show();
  // show() does not bring forward a window that is already open behind others.
  help_->raise();
  help_->activateWindow();
}

double QtHost::monotonicSeconds() { return static_cast<double>(clock_.nsecsElapsed()) * 1e-9; }

void QtHost::sleepMilliseconds(int ms) {
  // A negative value would turn into a huge unsigned wait.
  if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}

QSize QtHost::displaySize() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a screen the size is invalid, with width and height -1.
  return screen ? screen->size() : QSize();
}

QString QtHost::settingsFilePath() { return defaultSettingsFilePath(); }

QString QtHost::startFolder() { return startFolder_.isEmpty() ? QDir::currentPath() : startFolder_; }

QString QtHost::recentModelsPath() {
  QString stateHome = qEnvironmentVariable("XDG_STATE_HOME");
  // A relative XDG_STATE_HOME is invalid and must be ignored.
  if (stateHome.isEmpty() || QDir::isRelativePath(stateHome)) {
    stateHome = QDir::homePath() + QStringLiteral("/.local/state");
  }
  return stateHome + QStringLiteral("/kelmo/recent-models");
}

namespace {

class QtProgressDialog : public ProgressDialog {
 public:
  QtProgressDialog(const QString& text, const QString& caption, const QString& cancel, QWidget* parent)
      : dialog_(text, cancel, 0, 1000, parent) {
    dialog_.setWindowTitle(caption);
    dialog_.setWindowModality(Qt::WindowModal);
    // Qt would otherwise hold the window back for a few seconds to see whether the work takes
    // long.
    dialog_.setMinimumDuration(0);
    // With these two off, reaching the maximum neither resets nor hides the window, which stays
    // until this object is destroyed or Cancel is pressed.
    dialog_.setAutoClose(false);
    dialog_.setAutoReset(false);
    dialog_.setValue(0);
    dialog_.show();
  }
  void setFraction(double fraction) override {
    // A fraction of 0.25 gives 250 of 1000 steps. For a modal dialog setValue() also processes
    // pending events, which lets a press on Cancel arrive while the caller is busy; other queued
    // calls can run here too.
    dialog_.setValue(static_cast<int>(std::clamp(fraction, 0.0, 1.0) * 1000));
  }
  bool cancelled() override { return dialog_.wasCanceled(); }

 private:
  QProgressDialog dialog_;
};

}  // namespace

std::unique_ptr<ProgressDialog> QtHost::showProgress(const QString& text, const QString& caption,
                                                     const QString& cancel) {
  return std::make_unique<QtProgressDialog>(text, caption, cancel, dialogParent());
}

void QtHost::quit(int exitCode) {
  // Queued, so a quit asked for before the loop runs still ends it.
  QMetaObject::invokeMethod(
      qApp, [exitCode] { QCoreApplication::exit(exitCode); }, Qt::QueuedConnection);
}

}  // namespace kelmo
