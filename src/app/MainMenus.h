#pragma once
// The window's menu bar: its menus and items, built with the German
// captions the window starts with, the captions of a language, the recent
// models' items and the checked stereo format. The items go by the names of
// their handlers in the window, which connects them.
#include <optional>
#include <vector>

#include <QObject>
#include <QStringList>

#include "core/DisplayModeId.h"
#include "settings/LanguageTable.h"

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;

namespace kelmo {

struct SettingsValues;

class MainMenus : public QObject {
  Q_OBJECT

 public:
  // Builds the menu bar and puts it on `window`.
  explicit MainMenus(QMainWindow& window);

  // The captions of `language` and its check mark among the languages.
  void applyCaptions(Language language);
  // One item per file, "&1 ship.obj" with the path as its tooltip; the menu
  // is disabled while there are none.
  void showRecentModels(const QStringList& paths);
  // The checked stereo format; none: as the glasses type says.
  std::optional<DisplayModeId> stereoFormat() const;
  void setStereoFormat(std::optional<DisplayModeId> format);
  // The menus' part of the settings: the check marks of the glasses'
  // reversal, Save on Exit, hidden lines, depth cue and the stereo format.
  void showSettings(const SettingsValues& values);
  void recordSettings(SettingsValues& values) const;
  // The glasses-type item, then one item per stereo format, in the display
  // mode table's order; each format item's data is its DisplayModeId.
  std::vector<QAction*> formatItems() const;

  QMenuBar* Menue() const { return items_.Menue; }
  QMenu* MenueDatei() const { return items_.MenueDatei; }
  QAction* MenueDateiOeffnen() const { return items_.MenueDateiOeffnen; }
  QMenu* MenueDateiZuletzt() const { return items_.MenueDateiZuletzt; }
  QAction* MenueDateiOeffnenSeparator() const { return items_.MenueDateiOeffnenSeparator; }
  QAction* MenueDateiExportBild() const { return items_.MenueDateiExportBild; }
  QAction* MenueDateiExportAnimation() const { return items_.MenueDateiExportAnimation; }
  QAction* MenueDateiSpeichern() const { return items_.MenueDateiSpeichern; }
  QAction* MenueDateiSeparator() const { return items_.MenueDateiSeparator; }
  QAction* MenueDateiBeenden() const { return items_.MenueDateiBeenden; }
  QMenu* MenueAnsicht() const { return items_.MenueAnsicht; }
  QAction* MenuHiddenLines() const { return items_.MenuHiddenLines; }
  QAction* MenuDepthCue() const { return items_.MenuDepthCue; }
  QAction* MenueAnsichtZeichnen() const { return items_.MenueAnsichtZeichnen; }
  QAction* PSDatei() const { return items_.PSDatei; }
  QMenu* MenueOptionen() const { return items_.MenueOptionen; }
  QMenu* MenuStereoFormat() const { return items_.MenuStereoFormat; }
  QAction* MenuFormatAsGlasses() const { return items_.MenuFormatAsGlasses; }
  QAction* MenuEyeAngle() const { return items_.MenuEyeAngle; }
  QAction* MenuReverseEyes() const { return items_.MenuReverseEyes; }
  QMenu* N3() const { return items_.N3; }
  QAction* MenueOptionenEnglish() const { return items_.MenueOptionenEnglish; }
  QAction* MenueOptionenDeutsch() const { return items_.MenueOptionenDeutsch; }
  QAction* MenueOptionenSpanish() const { return items_.MenueOptionenSpanish; }
  QMenu* MenuGlassReverse() const { return items_.MenuGlassReverse; }
  QAction* MenuReverseRG() const { return items_.MenuReverseRG; }
  QAction* MenuReverseRB() const { return items_.MenuReverseRB; }
  QAction* MenuReversePr() const { return items_.MenuReversePr; }
  QAction* SetFrameDelay1() const { return items_.SetFrameDelay1; }
  QAction* N1() const { return items_.N1; }
  QAction* MenuSaveonExit() const { return items_.MenuSaveonExit; }
  QMenu* MenueHelp() const { return items_.MenueHelp; }
  QAction* MenuHelpUsage() const { return items_.MenuHelpUsage; }
  QAction* HelponData1() const { return items_.HelponData1; }
  const std::vector<QAction*>& MenuFormats() const { return formats_; }

 signals:
  void recentModelChosen(const QString& path);

 private:
  void applyStereoFormatCaptions(Language language);

  struct Items {
    QMenuBar* Menue = nullptr;
    QMenu* MenueDatei = nullptr;
    QAction* MenueDateiOeffnen = nullptr;
    QMenu* MenueDateiZuletzt = nullptr;
    QAction* MenueDateiOeffnenSeparator = nullptr;
    QAction* MenueDateiExportBild = nullptr;
    QAction* MenueDateiExportAnimation = nullptr;
    QAction* MenueDateiSpeichern = nullptr;
    QAction* MenueDateiSeparator = nullptr;
    QAction* MenueDateiBeenden = nullptr;
    QMenu* MenueAnsicht = nullptr;
    QAction* MenuHiddenLines = nullptr;
    QAction* MenuDepthCue = nullptr;
    QAction* MenueAnsichtZeichnen = nullptr;
    QAction* PSDatei = nullptr;
    QMenu* MenueOptionen = nullptr;
    QMenu* MenuStereoFormat = nullptr;
    QAction* MenuFormatAsGlasses = nullptr;
    QAction* MenuEyeAngle = nullptr;
    QAction* MenuReverseEyes = nullptr;
    QMenu* N3 = nullptr;
    QAction* MenueOptionenEnglish = nullptr;
    QAction* MenueOptionenDeutsch = nullptr;
    QAction* MenueOptionenSpanish = nullptr;
    QMenu* MenuGlassReverse = nullptr;
    QAction* MenuReverseRG = nullptr;
    QAction* MenuReverseRB = nullptr;
    QAction* MenuReversePr = nullptr;
    QAction* SetFrameDelay1 = nullptr;
    QAction* N1 = nullptr;
    QAction* MenuSaveonExit = nullptr;
    QMenu* MenueHelp = nullptr;
    QAction* MenuHelpUsage = nullptr;
    QAction* HelponData1 = nullptr;
  };
  Items items_;
  std::vector<QAction*> formats_;
};

}  // namespace kelmo
