#pragma once
// Our help viewer: one window with a browser for the HTML help files, a
// history with Back and Forward, and Contents (topic 100 of the file shown).
#include <vector>

#include <QString>
#include <QWidget>

class QAction;
class QTextBrowser;
class QUrl;

namespace kelmo {

class HelpWindow : public QWidget {
  Q_OBJECT

 public:
  explicit HelpWindow(QWidget* parent = nullptr);

  // Opens the topic numbered `context` of a help file, found by
  // resolveHelpFile(). A missing file or topic shows a page that says so.
  void showTopic(const QString& helpFile, int context);

  QString currentFile() const { return current_.file; }  // as asked for
  int currentContext() const { return current_.context; }
  QString errorText() const { return error_; }  // empty when the topic is shown
  QTextBrowser* browser() const { return browser_; }

 private:
  struct Place {
    QString file;
    int context = 0;
    bool operator==(const Place&) const = default;
  };

  void navigate(const Place& place);
  void display(const Place& place);
  void showError(const QString& message);
  void goBack();
  void goForward();
  void showContents();
  void followLink(const QUrl& url);
  void updateActions();

  QTextBrowser* browser_ = nullptr;
  QAction* back_ = nullptr;
  QAction* forward_ = nullptr;
  QAction* contents_ = nullptr;
  std::vector<Place> history_;
  std::size_t position_ = 0;  // index of current_ in history_ when not empty
  Place current_;
  QString currentPath_;  // the resolved file of current_, for relative links
  QString error_;
};

}  // namespace kelmo
