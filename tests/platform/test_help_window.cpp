/*
 * Drives a real help window and checks the topic shown, the scroll position, the title, the error
 * text and the toolbar history. Tests call showTopic or emit a link click, let pending events run
 * where layout or scrolling matters, and then read the window's state back. Shipped help files
 * serve as content, so the topic numbers used here must exist in them.
 */
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>

#include <gtest/gtest.h>

#include "platform/HelpWindow.h"

namespace kelmo {
namespace {

// The top of the line that holds the anchor, in document coordinates: where
// scrolling to the anchor must bring the view.
std::optional<int> anchorTop(QTextBrowser& browser, const QString& anchor) {
  // Anchors are stored in the character format of text fragments, so the search goes block by
  // block and fragment by fragment and stops at the first match.
  for (QTextBlock block = browser.document()->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      if (!it.fragment().charFormat().anchorNames().contains(anchor)) continue;
      QTextCursor cursor(browser.document());
      cursor.setPosition(it.fragment().position());
      return browser.cursorRect(cursor).top() + browser.verticalScrollBar()->value();
    }
  }
  // An empty result keeps a lost anchor apart from one at position 0.
  return std::nullopt;
}

class HelpWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = QDir::currentPath();
    QDir::setCurrent(QDir::tempPath());  // the shipped files come from the data folder
    // The window is shown and laid out before a test asks for a topic; scroll ranges depend on its
    // real size.
    window_.show();
    QApplication::processEvents();
  }
  void TearDown() override { QDir::setCurrent(saved_); }

  QTextBrowser& browser() { return *window_.browser(); }
  // Finds an action by its object name; the result is null if the window has none of that name.
  QAction* action(const char* name) { return window_.findChild<QAction*>(QString::fromLatin1(name)); }
  // Emits the browser's signal directly, so the test exercises the window's answer to a link
  // without having to find the link's place on the screen.
  void clickLink(const QString& href) {
    emit browser().anchorClicked(QUrl(href));
    QApplication::processEvents();
  }

  HelpWindow window_;
  QString saved_;
};

struct Topic {
  const char* file;
  int context;
};

// Builds names such as KELMO_HLP_100, since a dot is not allowed in a test name. Letter case is
// kept, which holds the names for KELMO.HLP and Kelmo.hlp apart.
std::string topicName(const ::testing::TestParamInfo<Topic>& info) {
  QString file = QString::fromLatin1(info.param.file);
  return file.replace(u'.', u'_').toStdString() + "_" + std::to_string(info.param.context);
}

class ShippedTopicTest : public HelpWindowTest, public ::testing::WithParamInterface<Topic> {};

TEST_P(ShippedTopicTest, ShowsTheTopicScrolledToItsAnchor) {
  const QString file = QString::fromLatin1(GetParam().file);
  window_.showTopic(file, GetParam().context);
  QApplication::processEvents();

  EXPECT_TRUE(window_.errorText().isEmpty()) << window_.errorText().toStdString();
  // The name is kept as it was asked for, even where the lookup folds its letter case.
  EXPECT_EQ(window_.currentFile(), file);
  EXPECT_EQ(window_.currentContext(), GetParam().context);
  EXPECT_FALSE(browser().documentTitle().isEmpty());
  EXPECT_EQ(window_.windowTitle(), "Kelmo Help - " + browser().documentTitle());

  const std::optional<int> top = anchorTop(browser(), QString::number(GetParam().context));
  ASSERT_TRUE(top.has_value()) << "the anchor survived the HTML import";
  QScrollBar* bar = browser().verticalScrollBar();
  // An anchor near the end cannot reach the top of the view. With the anchor at 900 and a maximum
  // of 700, the bar must stand at 700.
  EXPECT_EQ(bar->value(), std::min(*top, bar->maximum()));
}

INSTANTIATE_TEST_SUITE_P(Files, ShippedTopicTest,
                         ::testing::Values(Topic{"KELMO.HLP", 100}, Topic{"KELMO.HLP", 102},
                                           Topic{"kelmovwr.hlp", 100}, Topic{"kelmovwr.hlp", 102},
                                           Topic{"kelmovwr.hlp", 110}, Topic{"Kelmo.hlp", 100},
                                           Topic{"Kelmo.hlp", 102}),
                         topicName);

TEST_F(HelpWindowTest, TopicFarDownIsScrolledTo) {
  window_.showTopic("kelmovwr.hlp", 113);
  QApplication::processEvents();
  EXPECT_GT(browser().verticalScrollBar()->value(), 0);
}

TEST_F(HelpWindowTest, MissingFileShowsAClearMessage) {
  window_.showTopic("no-such-help.hlp", 100);
  EXPECT_EQ(window_.errorText(), "The help file \"no-such-help.hlp\" was not found.");
  EXPECT_TRUE(browser().toPlainText().contains(window_.errorText()));
  // The requested name is kept even though nothing was loaded, while the window title falls back
  // to the plain one.
  EXPECT_EQ(window_.currentFile(), "no-such-help.hlp");
  EXPECT_EQ(window_.windowTitle(), "Kelmo Help");
}

TEST_F(HelpWindowTest, MissingTopicShowsAClearMessageAndAGoodOneClearsIt) {
  window_.showTopic("kelmovwr.hlp", 999);
  EXPECT_EQ(window_.errorText(), "The help file \"kelmovwr.hlp\" has no topic 999.");
  EXPECT_TRUE(browser().toPlainText().contains(window_.errorText()));

  window_.showTopic("kelmovwr.hlp", 100);
  EXPECT_TRUE(window_.errorText().isEmpty());
  EXPECT_FALSE(browser().toPlainText().contains("has no topic"));
}

// The history after three calls is 100, 102, then 100 of the other file. Two steps back reach the
// start and disable Back; one step forward lands on 102 with one entry still ahead.
TEST_F(HelpWindowTest, BackAndForwardWalkTheTopicsShown) {
  QAction* back = action("helpBack");
  QAction* forward = action("helpForward");
  ASSERT_TRUE(back && forward);
  EXPECT_FALSE(back->isEnabled());

  window_.showTopic("kelmovwr.hlp", 100);
  window_.showTopic("kelmovwr.hlp", 102);
  window_.showTopic("KELMO.HLP", 100);
  back->trigger();
  EXPECT_EQ(window_.currentFile(), "kelmovwr.hlp");
  EXPECT_EQ(window_.currentContext(), 102);
  back->trigger();
  EXPECT_EQ(window_.currentContext(), 100);
  EXPECT_FALSE(back->isEnabled());
  forward->trigger();
  EXPECT_EQ(window_.currentContext(), 102);
  EXPECT_TRUE(forward->isEnabled());

  // A new topic drops what lay ahead.
  window_.showTopic("kelmovwr.hlp", 106);
  EXPECT_FALSE(forward->isEnabled());
  // Topic 106 took the place of the entry after 102, so one step back gives 102 again.
  back->trigger();
  EXPECT_EQ(window_.currentContext(), 102);
}

TEST_F(HelpWindowTest, ContentsOpensTopic100OfTheCurrentFile) {
  QAction* contents = action("helpContents");
  ASSERT_TRUE(contents);
  EXPECT_FALSE(contents->isEnabled()) << "nothing to show the contents of yet";
  window_.showTopic("kelmovwr.hlp", 108);
  contents->trigger();
  EXPECT_EQ(window_.currentFile(), "kelmovwr.hlp");
  EXPECT_EQ(window_.currentContext(), 100);
}

TEST_F(HelpWindowTest, LinksOpenTopicsInTheSameOrAnotherFile) {
  window_.showTopic("KELMO.HLP", 100);
  clickLink("#102");
  EXPECT_EQ(window_.currentFile(), "KELMO.HLP");
  EXPECT_EQ(window_.currentContext(), 102);
  EXPECT_GT(browser().verticalScrollBar()->value(), 0);

  // The file part of a link names another help file. Only the file name is compared afterwards, as
  // the window may keep a path for a file reached this way.
  clickLink("kelmovwr.hlp#108");
  EXPECT_TRUE(window_.errorText().isEmpty()) << window_.errorText().toStdString();
  EXPECT_EQ(QFileInfo(window_.currentFile()).fileName(), "kelmovwr.hlp");
  EXPECT_EQ(window_.currentContext(), 108);

  // Topics opened by a link enter the same history as those opened by showTopic, and going back
  // restores the file as well as the number.
  action("helpBack")->trigger();
  EXPECT_EQ(window_.currentFile(), "KELMO.HLP");
  EXPECT_EQ(window_.currentContext(), 102);
}

}  // namespace
}  // namespace kelmo
