#pragma once
// The main window: three tab pages (settings, view, animation editor), the
// menus and every handler. Its methods are spread over Kelmo1*.cpp by
// concern; the controls, menus and pages are built in Kelmo1Form.cpp.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QMainWindow>
#include <QSize>
#include <QString>
#include <QStringList>

#include "animation/AnimationTable.h"
#include "animation/PoseSequence.h"
#include "app/AdjustmentsPage.h"
#include "app/AnimationEditorPage.h"
#include "app/MainMenus.h"
#include "app/MessageCaption.h"
#include "app/ViewingPage.h"
#include "core/DisplayModeId.h"
#include "core/DisplayOptions.h"
#include "core/ModelPoint.h"
#include "core/Pose.h"
#include "core/ViewRequest.h"
#include "interaction/HandTurn.h"
#include "model/CurrentModel.h"
#include "model/mesh/ModelOpening.h"
#include "parallel/BackgroundJob.h"
#include "platform/Host.h"
#include "render/Renderer.h"
#include "settings/LanguageTable.h"

class QAction;
class QDragEnterEvent;
class QDropEvent;
class QTabWidget;

namespace kelmo {

class TBildflaeche;
class TAboutBox;
class TBtnRightDlg;
class IniFile;
class ViewHandTurn;
class SettingsBinding;
class ExportController;
class ModelOpenController;
class AnimationFileController;
class PictureController;
class ViewRunner;
class PageSwitcher;
class ProgramLifecycle;
namespace test {
struct WindowAccess;
}

class THauptformular : public QMainWindow {
  Q_OBJECT
  // The animation table the editor's grid shows; first, since the state
  // names FAnimationSaved and FAnimationLoaded below are its flags.
  AnimationTable table_;

 public:
  // Builds the pages, controls and menus, then runs FormCreate.
  // startModel, when given, is read instead of the settings' model file; the
  // settings keep naming their own.
  explicit THauptformular(Host& host, QWidget* parent = nullptr, QString startModel = {});
  ~THauptformular() override;

  // The windows the entry creates after this one.
  void setDialogs(TAboutBox* aboutBox, TBtnRightDlg* frameDelayDialog);

  // ---- controls, each with its own name as object name ----
  QTabWidget* Register = nullptr;
  QWidget* RegisterPage0 = nullptr;
  QWidget* RegisterPage1 = nullptr;
  QWidget* RegisterPage2 = nullptr;

  // The pages, which offer their controls under their names.
  AdjustmentsPage& adjustments() const { return *adjustmentsPage_; }
  ViewingPage& viewing() const { return *viewingPage_; }
  AnimationEditorPage& editor() const { return *editorPage_; }

  // The menu bar; each checkable item's handler sets its own check mark,
  // so a handler called directly behaves like a menu click.
  MainMenus& menus() const { return *menus_; }

  // The two file dialogs: their state between uses (file name, filter).
  FileDialogRequest SaveDialog1;
  FileDialogRequest OpenAnimateDialog;

  // ---- state ----
  const TObjectDataList* FModelPoints = nullptr;  // the current model's points, always
  QString FMainTitle;
  QString FDataHelpFile;
  QString FDataFileName;
  QByteArray FDataFilePath = "Kelmo.dat";  // FDataFileName's bytes as the settings file holds them
  TBildflaeche* FDrawSurface = nullptr;
  TBildflaeche* FDisplaySurface = nullptr;
  bool FSuppressRedraw = false;
  bool& FAnimationSaved = table_.saved;  // the animation table's flags
  bool& FAnimationLoaded = table_.loaded;
  bool FStopRequested = false;
  int FFrameDelay = 0;
  double FEyeAngle = kDefaultEyeAngle;  // degrees between the eyes, as the eye angle dialog set it

  // Tests watch the frames: called by RenderView with its target and pose.
  std::function<void(QWidget* target, const Pose& pose)> renderObserver;

  // ---- start-up and window (Kelmo1.cpp, ProgramLifecycle) ----
  void FormCreate();
  // The window's title: FMainTitle, led by the name of an opened model.
  void showTitle();
  // Where the open and save dialogs start (app/DocumentFolder.h).
  QString dialogFolder() const;
  void RadioGrpDimClick();
  void FormClose();

  // ---- settings (Kelmo1Settings.cpp) ----
  void ReadSettings();
  void WriteSettings();
  void MenuSaveonExitClick();
  void SetFrameDelay1Click();

  // ---- languages (Kelmo1Language.cpp) ----
  void ApplyLanguage(const QString& language);
  void MenueOptionenDeutschClick();
  void MenueOptionenEnglishClick();
  void MenueOptionenSpanishClick();

  // ---- pictures (Kelmo1Render.cpp) ----
  void RenderView(QWidget* target, const Pose& pose);
  ViewAngles viewAngles() const;  // orientation and zoom of the settings page
  Increments increments() const;  // the increment animation's edits, read by the number rule
  void RecreateDisplaySurface(QWidget* panel);
  void PresentPicture();
  void MenuHiddenLinesClick();
  void MenuDepthCueClick();
  void MenuReverseRGClick();
  void MenuReverseRBClick();
  void MenuReversePrClick();
  void PSDateiClick();
  void MenueDateiSpeichernClick();

  // ---- stereo formats and the eye angle (Kelmo1StereoFormat.cpp) ----
  // Checks `item` (the glasses-type item or a format's), no other; the next
  // picture shows it.
  void MenuFormatClick(QAction* item);
  void MenuEyeAngleClick();
  void MenuReverseEyesClick();

  // ---- turning by hand on the view page (Kelmo1HandTurn.cpp, ViewHandTurn) ----
  // One still picture of `pose` on the view page: `full` draws it as the
  // draw command does, otherwise it is a picture in the middle of a drag.
  void drawHandPicture(const ViewAngles& pose, bool full);
  ViewHandTurn* handTurn() const { return handTurn_; }

  // ---- exports (ExportController) ----
  void MenueDateiExportBildClick();
  void MenueDateiExportAnimationClick();

  // ---- view driver and page switching (Kelmo1View.cpp) ----
  void DrawView();
  void WaitFrameDelay(double delayMs);
  void SetViewMenusEnabled(bool enabled);
  void RegisterClick();
  void MenueAnsichtZeichnenClick();

  // ---- animation editor (Kelmo1Editor.cpp) ----
  void NewAnimation();
  bool AskSaveAnimation();
  Pose PoseFromTable(int row) const;
  void btnAnimateFileNewClick();
  void btnAnimateFileLoadClick();
  void btnAnimateFileSaveClick();
  void AnimateByFileClick();
  void btnAddLineClick();
  void btnInsertLineClick();
  void btnDeleteLineClick();
  void AnimateGridSetEditText(int column, int row, const QString& text);
  void AnimateGridSelectCell(int column, int row);

  // ---- animation files (Kelmo1AnimationFile.cpp) ----
  void LoadAnimationFile();
  // true when the table was written.
  bool SaveAnimationFile();

  // ---- layout (Kelmo1Layout.cpp) ----
  void FormResize();
  void ArrangeControls();

  // ---- exit (ProgramLifecycle) ----
  void MenueDateiBeendenClick();

  // ---- opening models while the program runs (Kelmo1Open.cpp) ----
  void MenueDateiOeffnenClick();

  // ---- help (Kelmo1Help.cpp) ----
  void MenuHelpUsageClick();
  void HelponData1Click();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The language ApplyLanguage put on the menus last; the dialogs of opening
  // models and exporting speak it too.
  Language language_ = Language::English;

  // Tests reach what follows through tests/app/support/WindowAccess.h.
  friend struct test::WindowAccess;

  // ---- settings (Kelmo1Settings.cpp) ----
  IniFile settingsFile() const;

  // ---- pictures (Kelmo1Render.cpp) ----
  // Draws the still picture again with the display choices when the Viewing
  // page is shown; elsewhere the next picture takes them.
  void redrawViewingPage();
  // One picture on a fresh display surface of `target`, shown at once.
  void drawPicture(QWidget* target, const Pose& pose);

  // ---- opening models (Kelmo1Open.cpp) ----
  // Opens a file the user named (Open Model, Recent Models, a drop) as
  // ModelOpenController does; a running animation is stopped first and the
  // file opened once it has ended.
  void openModelFile(const QString& path);

  void showHelpForFocus();  // Kelmo1Help.cpp

  void buildForm();            // Kelmo1Form.cpp
  void buildExports();         // Kelmo1Export.cpp
  void buildAnimationFiles();  // Kelmo1AnimationFile.cpp
  void buildEditorPage();      // Kelmo1Form.cpp: the editor page and its controls' names
  void connectHandlers();      // Kelmo1Form.cpp
  AdjustmentsPage* adjustmentsPage_ = nullptr;
  MainMenus* menus_ = nullptr;
  std::unique_ptr<SettingsBinding> settings_;
  std::unique_ptr<ExportController> exports_;
  std::unique_ptr<ModelOpenController> opener_;
  std::unique_ptr<AnimationFileController> animationFiles_;
  std::unique_ptr<PictureController> pictures_;
  ViewingPage* viewingPage_ = nullptr;
  AnimationEditorPage* editorPage_ = nullptr;

  Host& host_;
  QString startModel_;
  // The model file the user opened (command line, Open Model, Recent Models,
  // a drop); empty while the settings' own model is shown.
  QString openedModel_;
  CurrentModel model_;
  TBtnRightDlg* frameDelayDialog_ = nullptr;
  PageSwitcher* pages_ = nullptr;           // which page is shown, and where pictures go
  std::unique_ptr<ProgramLifecycle> life_;  // the start's order and the exit sequence
  void buildModelOpening();                 // Kelmo1Open.cpp
  void buildViewRunner();                   // Kelmo1View.cpp
  std::unique_ptr<ViewRunner> views_;       // DrawView's drawing and the model opened meanwhile
  ViewHandTurn* handTurn_ = nullptr;
  bool handPicture_ = false;  // RenderView draws a picture in the middle of a drag
};

// The application-wide values the entry sets before any window exists.
QString applicationTitle();
QString applicationHelpFile();
void setApplicationHelpFile(const QString& file);

}  // namespace kelmo
