#pragma once
// The fixture of every window test (start-up, settings, layout, exit, view,
// editor, output): each test runs in a fresh temporary directory that is the
// current directory and also holds the settings file, with a ScriptedHost on
// a 1024 x 768 display. Write the files a test needs, then create the
// windows the way the program does:
//
//   class ViewTest : public kelmo::test::KelmoWindowTest {};
//   TEST_F(ViewTest, DrawsOnePicture) {
//     writeModel();                                  // small model as Kelmo.dat
//     writeSettings("[Display]\nDimensions=2\n");    // optional
//     createWindows();                               // createKelmoWindows(host), hidden
//     showMain();                                    // when sizes or focus matter
//     watchFrames();                                 // records every RenderView
//     main().Register->setCurrentIndex(1);           // a user's page pick
//     EXPECT_EQ(frames.size(), 1u);
//   }
//
// The fixture header brings the widget classes of every control.
// Script the host before the action (host.messageAnswers, host.saveAnswers,
// host.dialogScripts) and look at host.events afterwards.
#include <vector>

#include <QAction>
#include <QByteArray>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QString>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include "app/Application.h"
#include "app/Frmdelay.h"
#include "app/Kelmo1.h"
#include "app/RadioGroup.h"
#include "app/info1.h"
#include "core/Pose.h"
#include "platform/ScriptedHost.h"
#include "settings/IniFile.h"

namespace kelmo::test {

// A closed square, a pen-up marker and one more line: 8 points (9 records,
// since the trailing line end starts one more, all-zero record).
extern const QByteArray kSmallModel;
// Long lines through the depth, so the two pictures of a stereo pair lie apart.
extern const QByteArray kDeepModel;

class KelmoWindowTest : public ::testing::Test {
 protected:
  struct Frame {
    QWidget* target = nullptr;
    Pose pose;
  };

  void SetUp() override;
  void TearDown() override;

  QString path(const QString& name) const;  // absolute path in the test directory
  void writeFile(const QString& name, const QByteArray& bytes) const;
  QByteArray readFile(const QString& name) const;  // empty when missing
  bool fileExists(const QString& name) const;

  void writeModel(const QByteArray& bytes = kSmallModel) const;  // as "Kelmo.dat"
  void writeSettings(const QByteArray& ini) const;               // the whole settings file
  QByteArray settingsText() const;                               // empty when missing
  IniFile settings() const { return IniFile(host.settingsPath); }

  void createWindows();  // as main() does: title, help file, the windows
  void showMain();       // shows the main window and lets the events settle
  void activateMain();   // shown, active and focused, for key presses
  static void processEvents();

  // From now on every RenderView is recorded in `frames`.
  void watchFrames();

  THauptformular& main() { return *windows.main; }

  ScriptedHost host;
  KelmoWindows windows;
  std::vector<Frame> frames;

 private:
  QTemporaryDir dir_;
  QString previousDir_;
};

}  // namespace kelmo::test
