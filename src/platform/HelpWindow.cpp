/*
 * Shows help topics in a browser and keeps a history of the places visited. Requests from outside,
 * links to numbered topics or other files, and Contents go through navigate(), which edits the
 * history and calls display(); Back and Forward only move the position and call display()
 * themselves. display() loads the topic and brings current_, currentPath_, error_, the window
 * title and the actions into step, so a page change has to pass through it. While a page is set or
 * laid out, the browser asks loadResource() for its pictures and style sheets.
 */
#include "platform/HelpWindow.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QKeySequence>
#include <QShortcut>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/HelpFiles.h"

namespace kelmo {

namespace {

// What a picture that cannot be shown looks like: the style's file icon.
QImage missingPicture() {
  QImage picture(QStringLiteral(":/qt-project.org/styles/commonstyle/images/file-16.png"));
  // If the icon is not among Qt's resources, a blank image takes its place, since loadResource()
  // needs a picture that is not null. A new QImage has undefined pixels, hence the fill.
  if (picture.isNull()) {
    picture = QImage(16, 16, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
  }
  return picture;
}

// Pictures and style sheets of a page come only from the help folders.
class HelpBrowser : public QTextBrowser {
 public:
  using QTextBrowser::QTextBrowser;
  void setPageFolder(const QString& folder) { pageFolder_ = folder; }

  // Never a null result, and for a picture never one that fails to decode:
  // the document and its picture handler would then open the name
  // themselves, and a FIFO or device there would stop or swamp the viewer.
  QVariant loadResource(int type, const QUrl& name) override {
    const QByteArray bytes = loadHelpResource(pageFolder_, name);
    // For a refused file this is a variant holding an empty byte array, which still counts as
    // valid.
    if (type != QTextDocument::ImageResource) return QVariant(bytes);
    QImage image;
    if (bytes.isEmpty() || !image.loadFromData(bytes)) image = missingPicture();
    return image;
  }

 private:
  QString pageFolder_;
};

const QString kWindowTitle = QStringLiteral("Kelmo Help");
constexpr int kContentsContext = 100;
constexpr int kPageMargin = 10;

}  // namespace

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("helpWindow"));
  setWindowTitle(kWindowTitle);
  resize(640, 520);

  auto* toolBar = new QToolBar(this);
  toolBar->setObjectName(QStringLiteral("helpToolBar"));
  back_ = toolBar->addAction(tr("&Back"), this, &HelpWindow::goBack);
  back_->setShortcut(QKeySequence::Back);
  forward_ = toolBar->addAction(tr("&Forward"), this, &HelpWindow::goForward);
  forward_->setShortcut(QKeySequence::Forward);
  contents_ = toolBar->addAction(tr("&Contents"), this, &HelpWindow::showContents);
  back_->setObjectName(QStringLiteral("helpBack"));
  forward_->setObjectName(QStringLiteral("helpForward"));
  contents_->setObjectName(QStringLiteral("helpContents"));

  browser_ = new HelpBrowser(this);
  browser_->setObjectName(QStringLiteral("helpBrowser"));
  // Links are followed here so that every page change goes through the same
  // loading, error page and history.
  browser_->setOpenLinks(false);
  connect(browser_, &QTextBrowser::anchorClicked, this, &HelpWindow::followLink);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(toolBar);
  layout->addWidget(browser_);

  // A plain QWidget does not close on Escape as a QDialog does. Closing only hides this window, so
  // its history is still there at the next showTopic().
  auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(close, &QShortcut::activated, this, &QWidget::close);

  updateActions();
}

void HelpWindow::showTopic(const QString& helpFile, int context) { navigate(Place{helpFile, context}); }

// Going somewhere new drops the places ahead: with A, B, C and position_ 0, a visit to D leaves A,
// D and position_ 1. The argument must not refer into history_, because erase() and push_back()
// can invalidate it before display() reads it.
void HelpWindow::navigate(const Place& place) {
  if (!history_.empty() && history_[position_] == place) {
    display(place);  // shown again: the file may have been fixed meanwhile
    return;
  }
  // With an empty history, begin() + 1 would lie past the end.
  if (!history_.empty())
    history_.erase(history_.begin() + static_cast<std::ptrdiff_t>(position_) + 1, history_.end());
  history_.push_back(place);
  position_ = history_.size() - 1;
  display(place);
}

void HelpWindow::display(const Place& place) {
  // Set even if loading fails, so Contents and the history keep to the file as asked for.
  current_ = place;
  const HelpTopic topic = loadHelpTopic(place.file, place.context);
  currentPath_ = topic.path;
  error_ = topic.error;
  if (!error_.isEmpty()) {
    showError(error_);
  } else {
    // The folder is set before setHtml(), which may already ask for the page's resources. The cast
    // holds because the constructor makes browser_ a HelpBrowser.
    browser_->setSearchPaths({QFileInfo(topic.path).absolutePath()});
    static_cast<HelpBrowser*>(browser_)->setPageFolder(QFileInfo(topic.path).absolutePath());
    browser_->setHtml(topic.html);
    browser_->document()->setDocumentMargin(kPageMargin);
    browser_->scrollToAnchor(topic.anchor);
    const QString title = browser_->documentTitle();
    setWindowTitle(title.isEmpty() ? kWindowTitle : kWindowTitle + QStringLiteral(" - ") + title);
  }
  updateActions();
}

void HelpWindow::showError(const QString& message) {
  // The message quotes a file name, in which < or & would otherwise be read as markup.
  browser_->setHtml(QStringLiteral("<html><body><h2>Help is not available</h2><p>%1</p>"
                                   "<p>The help files are installed with the program; a help file named in "
                                   "the settings file is looked for relative to the current folder first.</p>"
                                   "</body></html>")
                        .arg(message.toHtmlEscaped()));
  browser_->document()->setDocumentMargin(kPageMargin);
  setWindowTitle(kWindowTitle);
}

void HelpWindow::goBack() {
  if (history_.empty() || position_ == 0) return;
  --position_;
  display(history_[position_]);
}

void HelpWindow::goForward() {
  // Written as a sum because size() - 1 would wrap around for an empty history.
  if (position_ + 1 >= history_.size()) return;
  ++position_;
  display(history_[position_]);
}

void HelpWindow::showContents() {
  if (current_.file.isEmpty()) return;
  navigate(Place{current_.file, kContentsContext});
}

void HelpWindow::followLink(const QUrl& url) {
  if (!url.scheme().isEmpty() && url.scheme() != QStringLiteral("file")) {
    QDesktopServices::openUrl(url);
    return;
  }
  bool numbered = false;
  const int context = url.fragment().toInt(&numbered);
  QString file = url.path();
  if (file.isEmpty()) {
    // A named anchor on the same page only scrolls and leaves no history entry.
    if (!numbered) {
      browser_->scrollToAnchor(url.fragment());
      return;
    }
    file = current_.file;
  } else if (QFileInfo(file).isRelative() && !currentPath_.isEmpty()) {
    // A link to another help file names it relative to the file it is in.
    const QString besideCurrent = QFileInfo(currentPath_).dir().filePath(file);
    // If nothing is found beside the current page, the name stays as written and display()
    // searches the usual folders for it.
    if (!resolveHelpFile(besideCurrent).isEmpty()) file = besideCurrent;
  }
  navigate(Place{file, numbered ? context : kContentsContext});
}

void HelpWindow::updateActions() {
  back_->setEnabled(!history_.empty() && position_ > 0);
  forward_->setEnabled(position_ + 1 < history_.size());
  contents_->setEnabled(!current_.file.isEmpty());
}

}  // namespace kelmo
