#pragma once
// The main window: three tab pages (settings, view, animation editor) and
// the menus, composed of the parts that do the work; it keeps the handlers
// and state under their names, each handler a call into the part that owns
// it. Built in Kelmo1Form.cpp; handlers and pictures in Kelmo1Handlers.cpp.
#include <functional>
#include <memory>

#include <QMainWindow>
#include <QString>

#include "animation/AnimationTable.h"
#include "app/AdjustmentsPage.h"
#include "app/AnimationEditorPage.h"
#include "app/MainMenus.h"
#include "app/MessageCaption.h"
#include "app/ViewingPage.h"
#include "core/ModelPoint.h"
#include "core/Pose.h"
#include "model/CurrentModel.h"
#include "platform/Host.h"
#include "settings/LanguageTable.h"

class QTabWidget;

namespace kelmo {

class TBildflaeche;
class TAboutBox;
class TBtnRightDlg;
class ViewHandTurn;
class SettingsBinding;
class ExportController;
class ModelOpenController;
class AnimationFileController;
class PictureController;
class ViewRunner;
class TabPages;
class ProgramLifecycle;
namespace test {
struct WindowAccess;
}

class THauptformular : public QMainWindow {
  Q_OBJECT
  // The editor's table; first, since FAnimationSaved and FAnimationLoaded are its flags.
  AnimationTable table_;

 public:
  // startModel, when given, is read instead of the settings' model file; the
  // settings keep naming their own.
  explicit THauptformular(Host& host, QWidget* parent = nullptr, QString startModel = {});
  ~THauptformular() override;
  void setDialogs(TAboutBox* aboutBox, TBtnRightDlg* frameDelayDialog);  // made after this window

  // The tabs and the parts, which offer their controls under their names.
  QTabWidget* Register = nullptr;
  QWidget* RegisterPage0 = nullptr;
  QWidget* RegisterPage1 = nullptr;
  QWidget* RegisterPage2 = nullptr;
  AdjustmentsPage& adjustments() const { return *adjustmentsPage_; }
  ViewingPage& viewing() const { return *viewingPage_; }
  AnimationEditorPage& editor() const { return *editorPage_; }
  MainMenus& menus() const { return *menus_; }

  FileDialogRequest SaveDialog1;  // the two file dialogs' state between uses
  FileDialogRequest OpenAnimateDialog;

  const TObjectDataList* FModelPoints = nullptr;  // the current model's points, always
  QString FMainTitle;
  QString FDataHelpFile;
  QString FDataFileName;
  QByteArray FDataFilePath = "Kelmo.dat";  // FDataFileName's bytes as the settings file holds them
  TBildflaeche* FDrawSurface = nullptr;
  TBildflaeche* FDisplaySurface = nullptr;
  bool FSuppressRedraw = false;
  bool& FAnimationSaved = table_.saved;
  bool& FAnimationLoaded = table_.loaded;
  bool FStopRequested = false;
  int FFrameDelay = 0;
  double FEyeAngle = kDefaultEyeAngle;  // degrees between the eyes
  // Tests watch the frames: called by RenderView with its target and pose.
  std::function<void(QWidget* target, const Pose& pose)> renderObserver;

  // Start and window (ProgramLifecycle, TabPages).
  void FormCreate();
  void FormClose();
  void RegisterClick();
  void showTitle();              // FMainTitle, led by the name of an opened model
  QString dialogFolder() const;  // where the open and save dialogs start
  void RadioGrpDimClick();
  void FormResize();
  void ArrangeControls();

  // Pictures (PictureController) and the drawing (ViewRunner).
  // `dragPicture`: one in the middle of a drag (no PostScript file, no busy cursor).
  void RenderView(QWidget* target, const Pose& pose, bool dragPicture = false);
  ViewAngles viewAngles() const;
  Increments increments() const;
  void RecreateDisplaySurface(QWidget* panel);
  void PresentPicture();
  void drawPicture(QWidget* target, const Pose& pose);  // on a fresh display surface, shown at once
  void redrawViewingPage();  // the still picture again, when the Viewing page is up
  void DrawView();
  void WaitFrameDelay(double delayMs);
  void SetViewMenusEnabled(bool enabled);

  // Menu handlers.
  void MenueDateiOeffnenClick();
  void MenueDateiSpeichernClick();
  void MenueDateiExportBildClick();
  void MenueDateiExportAnimationClick();
  void MenueDateiBeendenClick();
  void MenueAnsichtZeichnenClick();
  void PSDateiClick();
  void MenuReverseRGClick();
  void MenuReverseRBClick();
  void MenuReversePrClick();
  void MenuEyeAngleClick();
  void MenuSaveonExitClick();
  void SetFrameDelay1Click();
  void MenueOptionenEnglishClick();
  void ApplyLanguage(const QString& language);
  void ReadSettings();
  void WriteSettings();
  void MenuHelpUsageClick();
  void HelponData1Click();

  // The animation editor (its page and AnimationFileController).
  void NewAnimation();
  bool AskSaveAnimation();
  void LoadAnimationFile();
  bool SaveAnimationFile();  // true when the table was written
  Pose PoseFromTable(int row) const;
  void btnAnimateFileLoadClick();
  void btnAnimateFileSaveClick();
  void btnAddLineClick();
  void btnInsertLineClick();
  void btnDeleteLineClick();
  void AnimateGridSetEditText(int column, int row, const QString& text);
  void AnimateGridSelectCell(int column, int row);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  friend struct test::WindowAccess;  // the tests' one way into what follows

  void buildForm();
  void buildParts();
  // Opens a file the user named (Open Model, Recent Models, a drop); a
  // running animation is stopped first and the file opened once it has ended.
  void openModelFile(const QString& path);

  Host& host_;
  QString startModel_;
  Language language_ = Language::English;  // the menus', which the dialogs speak too
  CurrentModel model_;
  AdjustmentsPage* adjustmentsPage_ = nullptr;
  ViewingPage* viewingPage_ = nullptr;
  AnimationEditorPage* editorPage_ = nullptr;
  MainMenus* menus_ = nullptr;
  TabPages* pages_ = nullptr;
  std::unique_ptr<SettingsBinding> settings_;
  std::unique_ptr<PictureController> pictures_;
  std::unique_ptr<ModelOpenController> opener_;
  std::unique_ptr<ViewRunner> views_;
  std::unique_ptr<ExportController> exports_;
  std::unique_ptr<AnimationFileController> animationFiles_;
  std::unique_ptr<ProgramLifecycle> life_;
  ViewHandTurn* handTurn_ = nullptr;
};

}  // namespace kelmo
