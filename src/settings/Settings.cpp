#include "settings/Settings.h"

#include <optional>
#include <vector>

#include <QStandardPaths>

#include "settings/ProfileInteger.h"

namespace kelmo {
namespace {

const QString kDatafile = QStringLiteral("Datafile");
const QString kInitialData = QStringLiteral("InitialData");
const QString kDisplay = QStringLiteral("Display");
const QString kOptions = QStringLiteral("Options");

std::optional<int> readInteger(const IniFile& ini, const QString& section, const QString& key,
                               const QString& defaultText) {
  const std::optional<std::int16_t> value = parseProfileInteger(ini.read(section, key, defaultText));
  if (!value) return std::nullopt;
  return int{*value};
}

// Names of fewer than two characters are taken as missing.
QString readName(const IniFile& ini, const QString& key, const QString& defaultText) {
  const QString text = ini.read(kDatafile, key, defaultText);
  return text.size() < 2 ? defaultText : text;
}

// The bytes of a name that opens a file, taken as missing where readName
// takes the name as missing.
QByteArray readNameBytes(const IniFile& ini, const QString& key, const QByteArray& defaultBytes) {
  if (ini.read(kDatafile, key, QString()).size() < 2) return defaultBytes;
  return ini.readBytes(kDatafile, key, defaultBytes);
}

bool readCheckMark(const IniFile& ini, const QString& key, const QString& defaultText) {
  return readInteger(ini, kOptions, key, defaultText) == 1;
}

QString checkMarkText(bool checked) { return checked ? QStringLiteral("1") : QStringLiteral("0"); }

}  // namespace

SettingsValues readSettings(const IniFile& file, const SettingsValues& current) {
  // One parse of the file for all the keys.
  const IniFile ini = file.snapshot();
  SettingsValues v = current;
  v.dataFileName = readName(ini, QStringLiteral("Filename"), QStringLiteral("Kelmo.dat"));
  v.dataFilePath = readNameBytes(ini, QStringLiteral("Filename"), QByteArrayLiteral("Kelmo.dat"));
  v.dataHelpFile = readName(ini, QStringLiteral("HelpFile"), QStringLiteral("Kelmo.hlp"));
  v.mainTitle = readName(ini, QStringLiteral("MainTitle"), QStringLiteral("KELMO - kELMO"));

  v.angleRoll = readInteger(ini, kInitialData, QStringLiteral("AngleRoll"), QStringLiteral("0")).value_or(0);
  v.anglePitch =
      readInteger(ini, kInitialData, QStringLiteral("AnglePitch"), QStringLiteral("0")).value_or(-10);
  v.angleYaw = readInteger(ini, kInitialData, QStringLiteral("AngleYaw"), QStringLiteral("0")).value_or(-25);
  v.incrRoll = ini.read(kInitialData, QStringLiteral("IncrRoll"), QStringLiteral("7.2"));
  v.incrPitch = ini.read(kInitialData, QStringLiteral("IncrPitch"), QStringLiteral("0"));
  v.incrYaw = ini.read(kInitialData, QStringLiteral("IncrYaw"), QStringLiteral("7.2"));

  v.zoom = readInteger(ini, kDisplay, QStringLiteral("Zoom"), QStringLiteral("100")).value_or(100);
  v.frames = readInteger(ini, kDisplay, QStringLiteral("Frames"), QStringLiteral("50")).value_or(50);
  if (auto dim = readInteger(ini, kDisplay, QStringLiteral("Dimensions"), QStringLiteral("3")))
    v.dimIndex = *dim - 2;
  if (auto persp = readInteger(ini, kDisplay, QStringLiteral("Fluchtpunkt"), QStringLiteral("1")))
    v.perspIndex = *persp;
  if (auto brille = readInteger(ini, kDisplay, QStringLiteral("Brillentyp"), QStringLiteral("1")))
    v.brilleIndex = *brille;

  v.language = ini.read(kOptions, QStringLiteral("Language"), QStringLiteral("English"));
  v.reverseRG = readCheckMark(ini, QStringLiteral("ReverseRedGreen"), QStringLiteral("0"));
  v.reverseRB = readCheckMark(ini, QStringLiteral("ReverseRedBlue"), QStringLiteral("0"));
  v.reversePr = readCheckMark(ini, QStringLiteral("ReversePrisms"), QStringLiteral("0"));
  v.saveOnExit = readCheckMark(ini, QStringLiteral("SaveOnExit"), QStringLiteral("1"));
  if (auto delay = readInteger(ini, kOptions, QStringLiteral("FrameDelay"), QStringLiteral("0")))
    v.frameDelay = *delay;
  return v;
}

bool writeSettings(IniFile& ini, const SettingsValues& values, QString* error) {
  if (!values.saveOnExit) return true;
  std::vector<IniFile::Entry> entries;
  const auto put = [&](const QString& section, const char* key, const QString& text) {
    entries.push_back({section, QString::fromLatin1(key), text});
  };
  const QString position = QStringLiteral("0.000");  // the start position is always the origin

  put(kDatafile, "Filename", values.dataFileName);
  put(kDatafile, "HelpFile", values.dataHelpFile);
  put(kDatafile, "MainTitle", values.mainTitle);

  put(kInitialData, "x", position);
  put(kInitialData, "y", position);
  put(kInitialData, "z", position);
  put(kInitialData, "AngleRoll", QString::number(values.angleRoll));
  put(kInitialData, "AnglePitch", QString::number(values.anglePitch));
  put(kInitialData, "AngleYaw", QString::number(values.angleYaw));
  put(kInitialData, "IncrRoll", values.incrRoll);
  put(kInitialData, "IncrPitch", values.incrPitch);
  put(kInitialData, "IncrYaw", values.incrYaw);

  put(kDisplay, "Zoom", QStringLiteral("%1").arg(values.zoom, 5));
  put(kDisplay, "Frames", QString::number(values.frames));
  put(kDisplay, "Dimensions", QString::number(values.dimIndex + 2));
  put(kDisplay, "Fluchtpunkt", QString::number(values.perspIndex));
  put(kDisplay, "Brillentyp", QString::number(values.brilleIndex));

  // The language shown at exit is deliberately not kept.
  put(kOptions, "Language", QStringLiteral("English"));
  put(kOptions, "ReverseRedGreen", checkMarkText(values.reverseRG));
  put(kOptions, "ReverseRedBlue", checkMarkText(values.reverseRB));
  put(kOptions, "ReversePrisms", checkMarkText(values.reversePr));
  put(kOptions, "SaveOnExit", QStringLiteral("1"));
  put(kOptions, "FrameDelay", QString::number(values.frameDelay));
  return ini.writeAll(entries, error);
}

int readStoredFrameDelay(const IniFile& ini) {
  return readInteger(ini, kOptions, QStringLiteral("FrameDelay"), QStringLiteral("0")).value_or(0);
}

bool writeStoredFrameDelay(IniFile& ini, int frameDelay) {
  return ini.write(kOptions, QStringLiteral("FrameDelay"), QString::number(frameDelay));
}

QString defaultSettingsFilePath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/kelmo/Kelmo.ini");
}

}  // namespace kelmo
