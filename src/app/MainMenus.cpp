/*
 * Builds the menu bar once in the constructor and afterwards only changes texts, check marks and
 * the recent models' items. The check marks themselves are the state: settings are written into
 * them and read back from them, with no second copy kept here. The stereo formats come from the
 * display mode table, and each such item carries its mode id as data, by which captions and
 * settings find it again. One exclusive group holds these items together with the glasses item, so
 * checking one of them unchecks the one before.
 */
#include "app/MainMenus.h"

#include <QAction>
#include <QActionGroup>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "app/PageParts.h"
#include "core/DisplayModes.h"
#include "settings/Settings.h"

namespace kelmo {

namespace {

// The order matters: QAction ignores setChecked while it is not checkable, so setCheckable has to
// come first. With the default arguments the result is a plain command item.
QAction* makeAction(QMenu* menu, const char* name, const QString& caption, bool checkable = false,
                    bool checked = false) {
  auto* action = named(menu->addAction(caption), name);
  action->setCheckable(checkable);
  action->setChecked(checked);
  return action;
}

}  // namespace

// The window becomes the QObject parent and so deletes this object along with itself.
MainMenus::MainMenus(QMainWindow& window) : QObject(&window) {
  Items& m = items_;
  m.Menue = named(new QMenuBar(&window), "Menue");
  window.setMenuBar(m.Menue);

  m.MenueDatei = named(m.Menue->addMenu(QStringLiteral("&Datei")), "MenueDatei");
  // Opening models comes first, before exporting, saving and exiting.
  m.MenueDateiOeffnen =
      makeAction(m.MenueDatei, "MenueDateiOeffnen", QStringLiteral("Modell \u00f6&ffnen..."));
  m.MenueDateiOeffnen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  m.MenueDateiZuletzt = named(m.MenueDatei->addMenu(QStringLiteral("&Letzte Modelle")), "MenueDateiZuletzt");
  m.MenueDateiOeffnenSeparator = named(m.MenueDatei->addSeparator(), "MenueDateiOeffnenSeparator");
  m.MenueDateiExportBild =
      makeAction(m.MenueDatei, "MenueDateiExportBild", QStringLiteral("Bild &exportieren..."));
  m.MenueDateiExportAnimation =
      makeAction(m.MenueDatei, "MenueDateiExportAnimation", QStringLiteral("&Animation exportieren..."));
  m.MenueDateiSpeichern = makeAction(m.MenueDatei, "MenueDateiSpeichern", QStringLiteral("Bild &speichern"));
  // Starts out disabled, and nothing in this class enables it; that is left to users of the
  // accessor.
  m.MenueDateiSpeichern->setEnabled(false);
  m.MenueDateiSeparator = named(m.MenueDatei->addSeparator(), "MenueDateiSeparator");
  m.MenueDateiBeenden = makeAction(m.MenueDatei, "MenueDateiBeenden", QStringLiteral("&Beenden"));

  m.MenueAnsicht = named(m.Menue->addMenu(QStringLiteral("&Ansicht")), "MenueAnsicht");
  m.MenuHiddenLines =
      makeAction(m.MenueAnsicht, "MenuHiddenLines", QStringLiteral("&Verdeckte Linien ausblenden"), true);
  m.MenuDepthCue = makeAction(m.MenueAnsicht, "MenuDepthCue", QStringLiteral("&Tiefenstaffelung"), true);
  m.MenueAnsichtZeichnen = makeAction(m.MenueAnsicht, "MenueAnsichtZeichnen", QStringLiteral("&Zeichnen"));
  m.PSDatei = makeAction(m.MenueAnsicht, "PSDatei", QStringLiteral("PS-Datei erzeugen"), true);

  m.MenueOptionen = named(m.Menue->addMenu(QStringLiteral("&Optionen")), "MenueOptionen");
  // Stereo formats of their own, before the menu's other items: "as the
  // glasses type says", one item per format, then the eye angle and the
  // reversal of the formats. One of the format items is checked.
  m.MenuStereoFormat = named(m.MenueOptionen->addMenu(QStringLiteral("Stereo&format")), "MenuStereoFormat");
  // Parented to the submenu, so the group lives exactly as long as the items it governs.
  auto* group = new QActionGroup(m.MenuStereoFormat);
  group->setExclusive(true);
  // The items are made without text, because applyStereoFormatCaptions fills it in later. Joining
  // the group here is what makes a new format exclude the others.
  const auto formatItem = [&](const QString& name) {
    QAction* action = m.MenuStereoFormat->addAction(QString());
    action->setObjectName(name);
    action->setCheckable(true);
    group->addAction(action);
    return action;
  };
  m.MenuFormatAsGlasses = formatItem(QStringLiteral("MenuFormatAsGlasses"));
  m.MenuFormatAsGlasses->setChecked(true);
  for (const DisplayModeRow& row : kDisplayModes) {
    // Rows of the table that are not stereo formats get no item, so formats_ can be shorter than
    // the table but keeps its order.
    if (!isStereoFormat(row)) continue;
    QAction* action = formatItem(QStringLiteral("MenuFormat-") + QLatin1String(row.name));
    // The id is stored as an int because QVariant takes that directly; each reader casts it back
    // to DisplayModeId.
    action->setData(static_cast<int>(row.id));
    formats_.push_back(action);
  }
  m.MenuStereoFormat->addSeparator();
  m.MenuEyeAngle = named(m.MenuStereoFormat->addAction(QString()), "MenuEyeAngle");
  m.MenuReverseEyes = named(m.MenuStereoFormat->addAction(QString()), "MenuReverseEyes");
  m.MenuReverseEyes->setCheckable(true);

  m.N3 = named(m.MenueOptionen->addMenu(QStringLiteral("&Language")), "N3");
  m.MenueOptionenEnglish = makeAction(m.N3, "MenueOptionenEnglish", QStringLiteral("Englisch"), true);
  // Checked from the start to match the German captions given above.
  m.MenueOptionenDeutsch = makeAction(m.N3, "MenueOptionenDeutsch", QStringLiteral("Deutsch"), true, true);
  m.MenueOptionenSpanish = makeAction(m.N3, "MenueOptionenSpanish", QStringLiteral("Spanisch"), true);
  m.MenuGlassReverse = named(m.MenueOptionen->addMenu(QStringLiteral("&Glasses")), "MenuGlassReverse");
  m.MenuReverseRG =
      makeAction(m.MenuGlassReverse, "MenuReverseRG", QStringLiteral("Reverse Red/Green"), true);
  m.MenuReverseRB = makeAction(m.MenuGlassReverse, "MenuReverseRB", QStringLiteral("Reverse Red/Blue"), true);
  m.MenuReversePr = makeAction(m.MenuGlassReverse, "MenuReversePr", QStringLiteral("Reverse Prisms"), true);
  m.SetFrameDelay1 = makeAction(m.MenueOptionen, "SetFrameDelay1", QStringLiteral("Set Frame &Delay"));
  m.N1 = named(m.MenueOptionen->addSeparator(), "N1");
  m.MenuSaveonExit =
      makeAction(m.MenueOptionen, "MenuSaveonExit", QStringLiteral("&Save on Exit"), true, true);

  m.MenueHelp = named(m.Menue->addMenu(QStringLiteral("&Help")), "MenueHelp");
  m.MenuHelpUsage = makeAction(m.MenueHelp, "MenuHelpUsage", QStringLiteral("&Help on Viewer"));
  m.HelponData1 = makeAction(m.MenueHelp, "HelponData1", QStringLiteral("Help on &Data"));
  // Gives the stereo items, created with empty text, their first captions. It has to run after the
  // loop that fills formats_, since it walks that list.
  applyStereoFormatCaptions(Language::English);
}

// The three language items are in no group, so each mark is set by comparison. This also restores
// the mark when the current language is clicked again, since a click on a checkable item toggles
// it off first. Items not named here, such as those of the Help menu, keep their constructor text.
void MainMenus::applyCaptions(Language language) {
  Items& m = items_;
  m.MenueOptionenDeutsch->setChecked(language == Language::Deutsch);
  m.MenueOptionenEnglish->setChecked(language == Language::English);
  m.MenueOptionenSpanish->setChecked(language == Language::Spanish);

  const Captions& c = captionsFor(language);
  m.MenueDatei->setTitle(c.menueDatei);
  m.MenueDateiExportBild->setText(c.menueDateiExportBild);
  m.MenueDateiExportAnimation->setText(c.menueDateiExportAnimation);
  m.MenueDateiSpeichern->setText(c.menueDateiSpeichern);
  m.MenueDateiBeenden->setText(c.menueDateiBeenden);
  m.MenueDateiOeffnen->setText(c.menueDateiOeffnen);
  m.MenueDateiZuletzt->setTitle(c.menueDateiZuletzt);
  m.MenueAnsicht->setTitle(c.menueAnsicht);
  m.MenueAnsichtZeichnen->setText(c.menueAnsichtZeichnen);
  m.MenuHiddenLines->setText(c.hiddenLines);
  m.MenuDepthCue->setText(c.depthCue);
  m.MenueOptionen->setTitle(c.menueOptionen);
  m.MenueOptionenDeutsch->setText(c.menueOptionenDeutsch);
  m.MenueOptionenEnglish->setText(c.menueOptionenEnglish);
  m.MenueOptionenSpanish->setText(c.menueOptionenSpanish);
  m.PSDatei->setText(c.psDatei);
  applyStereoFormatCaptions(language);
}

void MainMenus::applyStereoFormatCaptions(Language language) {
  const Captions& c = captionsFor(language);
  items_.MenuStereoFormat->setTitle(c.menuStereoFormat);
  items_.MenuFormatAsGlasses->setText(c.formatAsGlasses);
  for (QAction* action : formats_) {
    // Goes from the item's data back to its table row, so the caption does not depend on the
    // item's position in the menu.
    const auto id = static_cast<DisplayModeId>(action->data().toInt());
    action->setText(formatItemCaption(displayModeRow(id), language));
  }
  items_.MenuEyeAngle->setText(c.eyeAngleItem);
  items_.MenuReverseEyes->setText(c.reverseEyesItem);
}

void MainMenus::showRecentModels(const QStringList& paths) {
  QMenu* menu = items_.MenueDateiZuletzt;
  // Clearing deletes the actions the menu owns, and their connections go with them, so the list
  // can be rebuilt any number of times.
  menu->clear();
  for (int i = 0; i < paths.size(); ++i) {
    const QString& path = paths[i];
    // "&1 ship.obj" with the folder as the tooltip; && keeps an & in a name.
    QString caption = QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName());
    // First every & is doubled, then the leading pair shrinks back to one, which marks the digit
    // as the shortcut key. For the first file a&b.obj, "&1 a&b.obj" becomes "&&1 a&&b.obj" and
    // then "&1 a&&b.obj", shown as "1 a&b.obj".
    caption.replace(QStringLiteral("&"), QStringLiteral("&&")).replace(0, 2, QStringLiteral("&"));
    QAction* item = menu->addAction(caption);
    item->setObjectName(QStringLiteral("MenueDateiZuletzt%1").arg(i + 1));
    item->setToolTip(path);
    // The lambda holds its own copy of the path, because the reference points into the caller's
    // list, which may be gone by the time of the click.
    connect(item, &QAction::triggered, this, [this, path] { emit recentModelChosen(path); });
  }
  menu->setEnabled(!paths.isEmpty());
}

// The glasses item is not in formats_, so when it holds the mark the loop finds nothing and the
// result is empty.
std::optional<DisplayModeId> MainMenus::stereoFormat() const {
  for (QAction* action : formats_)
    if (action->isChecked()) return static_cast<DisplayModeId>(action->data().toInt());
  return std::nullopt;
}

// Checking the glasses item first clears any format's mark through the exclusive group. A matching
// format then takes the mark over; an empty value or an id without an item leaves it on the
// glasses item.
void MainMenus::setStereoFormat(std::optional<DisplayModeId> format) {
  items_.MenuFormatAsGlasses->setChecked(true);
  for (QAction* action : formats_)
    if (format && static_cast<DisplayModeId>(action->data().toInt()) == *format) action->setChecked(true);
}

namespace {
// Pairs one bool of the settings with the accessor of the item that shows it, both as member
// pointers, so one loop can serve all pairs.
struct CheckSetting {
  bool SettingsValues::*value;
  QAction* (MainMenus::*item)() const;
};
// Both showSettings and recordSettings run over this table, so a new row is shown and recorded
// without further code. The stereo format is no bool and is handled separately.
constexpr CheckSetting kChecks[] = {
    {&SettingsValues::reverseRG, &MainMenus::MenuReverseRG},
    {&SettingsValues::reverseRB, &MainMenus::MenuReverseRB},
    {&SettingsValues::reversePr, &MainMenus::MenuReversePr},
    {&SettingsValues::saveOnExit, &MainMenus::MenuSaveonExit},
    {&SettingsValues::hiddenLines, &MainMenus::MenuHiddenLines},
    {&SettingsValues::depthCue, &MainMenus::MenuDepthCue},
    {&SettingsValues::reverseEyes, &MainMenus::MenuReverseEyes},
};
}  // namespace

void MainMenus::showSettings(const SettingsValues& values) {
  for (const CheckSetting& f : kChecks) (this->*f.item)()->setChecked(values.*f.value);
  setStereoFormat(values.stereoFormat);
}

// The reverse of showSettings over the same table. Fields of values that have no menu item are
// left as the caller passed them.
void MainMenus::recordSettings(SettingsValues& values) const {
  for (const CheckSetting& f : kChecks) values.*f.value = (this->*f.item)()->isChecked();
  values.stereoFormat = stereoFormat();
}

// Returns a new list with the glasses item in front, unlike MenuFormats, which gives formats_
// without it.
std::vector<QAction*> MainMenus::formatItems() const {
  std::vector<QAction*> all{items_.MenuFormatAsGlasses};
  all.insert(all.end(), formats_.begin(), formats_.end());
  return all;
}

}  // namespace kelmo
