#include "settings/Settings.h"

#include <iterator>
#include <optional>
#include <variant>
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

// Every key of the file, once, in the order it is read and written. A read
// takes the text (defaultText when missing); an integer that does not parse
// takes the fallback, or leaves the value as it was without one; stored
// integers are the value plus offset. A key with fixedText always writes that
// text; one without a target is only written.
struct Key {
  enum class Kind { Name, Text, Integer, CheckMark };
  const QString& section;
  const char* key;
  Kind kind;
  const char* defaultText;
  std::variant<std::monostate, QString SettingsValues::*, int SettingsValues::*, bool SettingsValues::*>
      target;
  std::optional<int> fallback = std::nullopt;
  int offset = 0;
  int width = 0;  // written right-aligned in this many characters
  const char* fixedText = nullptr;
  QByteArray SettingsValues::*bytes = nullptr;  // a name's bytes as well, for opening the file
};

using K = Key::Kind;
const Key kKeys[] = {
    {kDatafile,
     "Filename",
     K::Name,
     "Kelmo.dat",
     &SettingsValues::dataFileName,
     {},
     0,
     0,
     nullptr,
     &SettingsValues::dataFilePath},
    {kDatafile, "HelpFile", K::Name, "Kelmo.hlp", &SettingsValues::dataHelpFile},
    {kDatafile, "MainTitle", K::Name, "KELMO - kELMO", &SettingsValues::mainTitle},
    // The start position is always the origin.
    {kInitialData, "x", K::Text, "", {}, {}, 0, 0, "0.000"},
    {kInitialData, "y", K::Text, "", {}, {}, 0, 0, "0.000"},
    {kInitialData, "z", K::Text, "", {}, {}, 0, 0, "0.000"},
    {kInitialData, "AngleRoll", K::Integer, "0", &SettingsValues::angleRoll, 0},
    {kInitialData, "AnglePitch", K::Integer, "0", &SettingsValues::anglePitch, -10},
    {kInitialData, "AngleYaw", K::Integer, "0", &SettingsValues::angleYaw, -25},
    {kInitialData, "IncrRoll", K::Text, "7.2", &SettingsValues::incrRoll},
    {kInitialData, "IncrPitch", K::Text, "0", &SettingsValues::incrPitch},
    {kInitialData, "IncrYaw", K::Text, "7.2", &SettingsValues::incrYaw},
    {kDisplay, "Zoom", K::Integer, "100", &SettingsValues::zoom, 100, 0, 5},
    {kDisplay, "Frames", K::Integer, "50", &SettingsValues::frames, 50},
    {kDisplay, "Dimensions", K::Integer, "3", &SettingsValues::dimIndex, std::nullopt, 2},
    {kDisplay, "Fluchtpunkt", K::Integer, "1", &SettingsValues::perspIndex},
    {kDisplay, "Brillentyp", K::Integer, "1", &SettingsValues::brilleIndex},
    // The language shown at exit is deliberately not kept.
    {kOptions, "Language", K::Text, "English", &SettingsValues::language, {}, 0, 0, "English"},
    {kOptions, "ReverseRedGreen", K::CheckMark, "0", &SettingsValues::reverseRG},
    {kOptions, "ReverseRedBlue", K::CheckMark, "0", &SettingsValues::reverseRB},
    {kOptions, "ReversePrisms", K::CheckMark, "0", &SettingsValues::reversePr},
    // The file is written only when this is set, so it is always written set.
    {kOptions, "SaveOnExit", K::CheckMark, "1", &SettingsValues::saveOnExit, {}, 0, 0, "1"},
    {kOptions, "FrameDelay", K::Integer, "0", &SettingsValues::frameDelay},
};

void readKey(const IniFile& ini, const Key& k, SettingsValues& v) {
  const QString key = QString::fromLatin1(k.key);
  const QString defaultText = QString::fromLatin1(k.defaultText);
  if (const auto* text = std::get_if<QString SettingsValues::*>(&k.target)) {
    v.*(*text) = k.kind == K::Name ? readName(ini, key, defaultText) : ini.read(k.section, key, defaultText);
    if (k.bytes != nullptr) v.*(k.bytes) = readNameBytes(ini, key, QByteArray(k.defaultText));
  } else if (const auto* number = std::get_if<int SettingsValues::*>(&k.target)) {
    if (const std::optional<int> stored = readInteger(ini, k.section, key, defaultText)) {
      v.*(*number) = *stored - k.offset;
    } else if (k.fallback) {
      v.*(*number) = *k.fallback;
    }
  } else if (const auto* check = std::get_if<bool SettingsValues::*>(&k.target)) {
    v.*(*check) = readCheckMark(ini, key, defaultText);
  }
}

QString keyText(const Key& k, const SettingsValues& v) {
  if (k.fixedText != nullptr) return QString::fromLatin1(k.fixedText);
  if (const auto* text = std::get_if<QString SettingsValues::*>(&k.target)) return v.*(*text);
  if (const auto* number = std::get_if<int SettingsValues::*>(&k.target)) {
    return QStringLiteral("%1").arg(v.*(*number) + k.offset, k.width);
  }
  if (const auto* check = std::get_if<bool SettingsValues::*>(&k.target)) return checkMarkText(v.*(*check));
  return {};
}

}  // namespace

SettingsValues readSettings(const IniFile& file, const SettingsValues& current) {
  // One parse of the file for all the keys.
  const IniFile ini = file.snapshot();
  SettingsValues v = current;
  for (const Key& k : kKeys) readKey(ini, k, v);
  return v;
}

bool writeSettings(IniFile& ini, const SettingsValues& values, QString* error) {
  if (!values.saveOnExit) return true;
  std::vector<IniFile::Entry> entries;
  entries.reserve(std::size(kKeys));
  for (const Key& k : kKeys) entries.push_back({k.section, QString::fromLatin1(k.key), keyText(k, values)});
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
