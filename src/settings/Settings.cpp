#include "settings/Settings.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <optional>
#include <variant>
#include <vector>

#include <QStandardPaths>

#include "core/DisplayModes.h"
#include "settings/SettingsInteger.h"

namespace kelmo {
namespace {

const QString kDatafile = QStringLiteral("Datafile");
const QString kInitialData = QStringLiteral("InitialData");
const QString kDisplay = QStringLiteral("Display");
const QString kOptions = QStringLiteral("Options");

std::optional<int> readInteger(const IniFile& ini, const QString& section, const QString& key,
                               const QString& defaultText) {
  const std::optional<std::int16_t> value = parseSettingsInteger(ini.read(section, key, defaultText));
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
// text; one without a target is only written. An integer's range is what the
// control showing it holds (settingRange()); reading does not apply it.
struct Key {
  enum class Kind { Name, Text, Integer, CheckMark, Format, Decimal };
  const QString& section;
  const char* key;
  Kind kind;
  const char* defaultText;
  std::variant<std::monostate, QString SettingsValues::*, int SettingsValues::*, bool SettingsValues::*,
               std::optional<DisplayModeId> SettingsValues::*, double SettingsValues::*>
      target;
  std::optional<int> fallback = std::nullopt;
  std::optional<SettingRange> range = std::nullopt;
  int offset = 0;
  int width = 0;  // written right-aligned in this many characters
  const char* fixedText = nullptr;
  QByteArray SettingsValues::*bytes = nullptr;  // a name's bytes as well, for opening the file
  // Written only where it differs from its default or the file already has
  // it, so a file stays as it was for a user who never changes it.
  bool onlyWhenChanged = false;
};

using K = Key::Kind;
using V = SettingsValues;
constexpr SettingRange kAngle{-360, 360};
const Key kKeys[] = {
    {kDatafile, "Filename", K::Name, "Kelmo.dat", &V::dataFileName, {}, {}, 0, 0, nullptr, &V::dataFilePath},
    {kDatafile, "HelpFile", K::Name, "Kelmo.hlp", &V::dataHelpFile},
    {kDatafile, "MainTitle", K::Name, "KELMO - kELMO", &V::mainTitle},
    // The start position is always the origin.
    {kInitialData, "x", K::Text, "", {}, {}, {}, 0, 0, "0.000"},
    {kInitialData, "y", K::Text, "", {}, {}, {}, 0, 0, "0.000"},
    {kInitialData, "z", K::Text, "", {}, {}, {}, 0, 0, "0.000"},
    {kInitialData, "AngleRoll", K::Integer, "0", &V::angleRoll, 0, kAngle},
    {kInitialData, "AnglePitch", K::Integer, "0", &V::anglePitch, -10, kAngle},
    {kInitialData, "AngleYaw", K::Integer, "0", &V::angleYaw, -25, kAngle},
    {kInitialData, "IncrRoll", K::Text, "7.2", &V::incrRoll},
    {kInitialData, "IncrPitch", K::Text, "0", &V::incrPitch},
    {kInitialData, "IncrYaw", K::Text, "7.2", &V::incrYaw},
    {kDisplay, "Zoom", K::Integer, "100", &V::zoom, 100, SettingRange{1, 300}, 0, 5},
    {kDisplay, "Frames", K::Integer, "50", &V::frames, 50, SettingRange{0, 720}},
    // Radio groups: the index of the checked button, -1 for none.
    {kDisplay, "Dimensions", K::Integer, "3", &V::dimIndex, std::nullopt, SettingRange{-1, 1}, 2},
    {kDisplay, "Fluchtpunkt", K::Integer, "1", &V::perspIndex, {}, SettingRange{-1, 1}},
    {kDisplay, "Brillentyp", K::Integer, "1", &V::brilleIndex, {}, SettingRange{-1, 2}},
    // The language shown at exit is deliberately not kept.
    {kOptions, "Language", K::Text, "English", &V::language, {}, {}, 0, 0, "English"},
    {kOptions, "ReverseRedGreen", K::CheckMark, "0", &V::reverseRG},
    {kOptions, "ReverseRedBlue", K::CheckMark, "0", &V::reverseRB},
    {kOptions, "ReversePrisms", K::CheckMark, "0", &V::reversePr},
    // The file is written only when this is set, so it is always written set.
    {kOptions, "SaveOnExit", K::CheckMark, "1", &V::saveOnExit, {}, {}, 0, 0, "1"},
    // The range is the frame-delay dialog's; the window takes a stored value as it is.
    {kOptions, "FrameDelay", K::Integer, "0", &V::frameDelay, {}, SettingRange{0, 32000}},
    {kOptions, "HiddenLines", K::CheckMark, "0", &V::hiddenLines, {}, {}, 0, 0, nullptr, nullptr, true},
    {kOptions, "DepthCue", K::CheckMark, "0", &V::depthCue, {}, {}, 0, 0, nullptr, nullptr, true},
    {kOptions, "StereoFormat", K::Format, "", &V::stereoFormat, {}, {}, 0, 0, nullptr, nullptr, true},
    {kOptions, "ReverseEyes", K::CheckMark, "0", &V::reverseEyes, {}, {}, 0, 0, nullptr, nullptr, true},
    {kOptions, "EyeAngle", K::Decimal, "3.0", &V::eyeAngle, {}, {}, 0, 0, nullptr, nullptr, true},
};

// A stored format name that no stereo format has reads as none.
std::optional<DisplayModeId> formatNamed(const QString& text) {
  const std::optional<DisplayModeId> id = displayModeNamed(text.toStdString());
  if (!id || !isStereoFormat(displayModeRow(*id))) return std::nullopt;
  return id;
}

// Tenths of a degree from 0 to 10; anything else reads as the default.
double eyeAngleFrom(const QString& text) {
  bool ok = false;
  const double value = text.toDouble(&ok);
  if (!ok || !(value >= 0 && value <= kMaxEyeAngle)) return kDefaultEyeAngle;
  return eyeAngleInTenths(value);
}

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
  } else if (const auto* format = std::get_if<std::optional<DisplayModeId> SettingsValues::*>(&k.target)) {
    v.*(*format) = formatNamed(ini.read(k.section, key, defaultText));
  } else if (const auto* decimal = std::get_if<double SettingsValues::*>(&k.target)) {
    v.*(*decimal) = eyeAngleFrom(ini.read(k.section, key, defaultText));
  }
}

QString keyText(const Key& k, const SettingsValues& v) {
  if (k.fixedText != nullptr) return QString::fromLatin1(k.fixedText);
  if (const auto* text = std::get_if<QString SettingsValues::*>(&k.target)) return v.*(*text);
  if (const auto* number = std::get_if<int SettingsValues::*>(&k.target)) {
    return QStringLiteral("%1").arg(v.*(*number) + k.offset, k.width);
  }
  if (const auto* check = std::get_if<bool SettingsValues::*>(&k.target)) return checkMarkText(v.*(*check));
  if (const auto* format = std::get_if<std::optional<DisplayModeId> SettingsValues::*>(&k.target)) {
    const std::optional<DisplayModeId> id = v.*(*format);
    return id ? QString::fromLatin1(displayModeRow(*id).name) : QString();
  }
  if (const auto* decimal = std::get_if<double SettingsValues::*>(&k.target))
    return QString::number(v.*(*decimal), 'f', 1);
  return {};
}

const Key* integerKey(int SettingsValues::*value) {
  for (const Key& k : kKeys) {
    const auto* number = std::get_if<int SettingsValues::*>(&k.target);
    if (number != nullptr && *number == value) return &k;
  }
  return nullptr;
}

}  // namespace

SettingRange settingRange(int SettingsValues::*value) {
  if (const Key* k = integerKey(value); k != nullptr && k->range) return *k->range;
  return {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
}

SettingsValues clampedToRanges(SettingsValues values) {
  for (const Key& k : kKeys) {
    const auto* number = std::get_if<int SettingsValues::*>(&k.target);
    if (number != nullptr && k.range)
      values.*(*number) = std::clamp(values.*(*number), k.range->low, k.range->high);
  }
  return values;
}

SettingsValues readSettings(const IniFile& file, const SettingsValues& current) {
  // One parse of the file for all the keys.
  const IniFile ini = file.snapshot();
  SettingsValues v = current;
  for (const Key& k : kKeys) readKey(ini, k, v);
  return v;
}

bool writeSettings(IniFile& ini, const SettingsValues& values, FileProblem& problem) {
  if (!values.saveOnExit) return true;
  std::vector<IniFile::Entry> entries;
  entries.reserve(std::size(kKeys));
  const IniFile stored = ini.snapshot();
  for (const Key& k : kKeys) {
    const QString key = QString::fromLatin1(k.key), text = keyText(k, values);
    if (k.onlyWhenChanged && text == QString::fromLatin1(k.defaultText) &&
        stored.read(k.section, key, QString()).isNull())
      continue;
    entries.push_back({k.section, key, text});
  }
  return ini.writeAll(entries, problem);
}

bool writeSettings(IniFile& ini, const SettingsValues& values, QString* error) {
  FileProblem problem;
  if (writeSettings(ini, values, problem)) return true;
  if (error != nullptr) *error = QString::fromStdString(EnglishText(problem));
  return false;
}

int readStoredFrameDelay(const IniFile& ini) {
  SettingsValues v;
  v.frameDelay = 0;  // what an invalid value leaves
  readKey(ini, *integerKey(&SettingsValues::frameDelay), v);
  return v.frameDelay;
}

bool writeStoredFrameDelay(IniFile& ini, int frameDelay) {
  const Key& k = *integerKey(&SettingsValues::frameDelay);
  SettingsValues v;
  v.frameDelay = frameDelay;
  return ini.write(k.section, QString::fromLatin1(k.key), keyText(k, v));
}

QString defaultSettingsFilePath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/kelmo/Kelmo.ini");
}

}  // namespace kelmo
