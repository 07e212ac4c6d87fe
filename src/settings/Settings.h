#pragma once
// What the settings file holds, and reading and writing it in the fixed key
// order. The window copies these values from and into its controls.
#include <optional>

#include <QByteArray>
#include <QString>

#include "core/DisplayModeId.h"
#include "core/DisplayOptions.h"
#include "settings/IniFile.h"

namespace kelmo {

// The member defaults are the values of a freshly built window before the
// settings are read; readSettings() only takes the radio selections and the
// frame delay from them (what an invalid value leaves unchanged).
struct SettingsValues {
  QString dataFileName;  // FDataFileName
  // The same name's bytes as the settings file holds them, which open the
  // file: an 8-bit name is shown as Latin-1 but must reach the file system
  // unchanged.
  QByteArray dataFilePath = "Kelmo.dat";
  QString dataHelpFile;  // FDataHelpFile
  QString mainTitle;     // FMainTitle
  int angleRoll = 0;     // Rollen
  int anglePitch = -10;  // Stampfen
  int angleYaw = 140;    // Gieren
  QString incrRoll = "7.2";
  QString incrPitch = "0";
  QString incrYaw = "7.2";
  int zoom = 100;        // Zoom (percent)
  int frames = 50;       // BildAnzahl
  int dimIndex = -1;     // RadioGrpDim selection
  int perspIndex = -1;   // RadioGrpPersp selection
  int brilleIndex = -1;  // RadioGrpBrille selection
  QString language;      // passed to ApplyLanguage
  bool reverseRG = false;
  bool reverseRB = false;
  bool reversePr = false;
  bool saveOnExit = false;
  int frameDelay = 0;  // FFrameDelay
  bool hiddenLines = false;
  bool depthCue = false;
  // Written only once they differ from their defaults: a file of a user who
  // never changed them has no such keys.
  std::optional<DisplayModeId> stereoFormat;  // none: as the glasses type says
  bool reverseEyes = false;
  double eyeAngle = kDefaultEyeAngle;  // degrees, 0 to 10 in tenths
};

// The values an integer setting's control holds, ends included.
struct SettingRange {
  int low;
  int high;
};

// The range of an integer setting: its spin box on the settings page, its
// radio group's indexes (-1 for no choice), the frame-delay dialog. Without
// one, every int.
SettingRange settingRange(int SettingsValues::*value);

// Every integer setting brought into its range: the values as the controls
// would show them.
SettingsValues clampedToRanges(SettingsValues values);

// $XDG_CONFIG_HOME/kelmo/Kelmo.ini (~/.config/kelmo/Kelmo.ini by default).
QString defaultSettingsFilePath();

// Reads every key in table order. `current` carries the state that an
// invalid value leaves "unchanged" (radio selections, frame delay); the
// result holds what the controls get before their own range limits apply:
// nothing here is clamped (a zoom of 500 stays 500, a frame delay of -50
// stays -50, a dimension value of 9 gives index 7). Integer keys go through
// parseSettingsInteger(); an invalid or out-of-16-bit text takes the fallback.
SettingsValues readSettings(const IniFile& ini, const SettingsValues& current);

// Writes every key in table order in one replacement of the file (the bytes
// of one write per key); does nothing unless values.saveOnExit is set (and
// then returns true). Returns false when the file could not be written, and
// the old file is then unchanged; `problem` says why.
bool writeSettings(IniFile& ini, const SettingsValues& values, FileProblem& problem);
// The same with the problem's English sentence in `error` (when given).
bool writeSettings(IniFile& ini, const SettingsValues& values, QString* error = nullptr);

// The "FrameDelay" key alone, as the frame-delay dialog reads and writes it.
int readStoredFrameDelay(const IniFile& ini);  // invalid or missing: 0
bool writeStoredFrameDelay(IniFile& ini, int frameDelay);

}  // namespace kelmo
