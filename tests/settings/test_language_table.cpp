/*
 * Checks the lookup from a language's name to its Language value and the captions that belong to
 * each language. languageFromName gives an optional that is empty for an unknown name; captionsFor
 * gives a Captions object whose fields are the window's texts. Selected texts are compared letter
 * for letter through a table of member pointers, and a separate test goes through the listed
 * fields in the three languages to see that none is empty. The tests only read the captions, so
 * their order does not matter.
 */
#include "settings/LanguageTable.h"

#include <gtest/gtest.h>

#include "SettingsTestSupport.h"

namespace kelmo {
namespace {

TEST(LanguageTableTest, OnlyTheExactNamesAreLanguages) {
  EXPECT_EQ(languageFromName("Deutsch"), Language::Deutsch);
  EXPECT_EQ(languageFromName("English"), Language::English);
  EXPECT_EQ(languageFromName("Spanish"), Language::Spanish);
  // Nothing is trimmed or folded: another letter case, a blank at either end or a trailing line
  // feed makes the name unknown. "German" is unknown as well, because the accepted name is
  // "Deutsch".
  for (const char* name :
       {"", "english", "ENGLISH", " English", "English ", "German", "Espanol", "Deutsch\n"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(languageFromName(name).has_value());
  }
}

struct CaptionCase {
  Language language;
  // A pointer to a member, so one row can name a field of Captions and the test can apply it to
  // the object of the row's language.
  QString Captions::*field;
  QString expected;
};

// The comparison is exact, down to the ampersand, which in Qt marks the next letter as the
// shortcut: "Vie&wing" answers to W. Punctuation and blanks count too: the Spanish stampfLabel has
// a blank before its colon and stampfinkrLabel has none. Wherever a text in this table is changed,
// its row must change with it.
const CaptionCase kCaptionCases[] = {
    {Language::Deutsch, &Captions::menueDatei, "&Datei"},
    {Language::Deutsch, &Captions::menueDateiSpeichern, "Bild als BMP &speichern"},
    {Language::Deutsch, &Captions::page0, "&Einstellungen"},
    {Language::Deutsch, &Captions::perspItem0, "&Fluchtpunkt"},
    {Language::Deutsch, &Captions::animateByInkr, "Inkrementieren um"},
    {Language::Deutsch, &Captions::psDatei, "PS-Datei er&zeugen"},
    {Language::Deutsch, &Captions::viewHint, "Ziehen zum Drehen, Mausrad zum Zoomen"},
    {Language::English, &Captions::menueDateiSpeichern, "&Save image as BMP..."},
    {Language::English, &Captions::page1, "Vie&wing"},
    {Language::English, &Captions::perspItem0, "&Flight point"},
    {Language::English, &Captions::radioGrpBrille, "3D Glasses Type"},
    {Language::English, &Captions::bildAnzahlLabel, "Frames:"},
    {Language::English, &Captions::psDatei, "&Create PS File"},
    {Language::English, &Captions::viewHint, "Drag to turn, wheel to zoom"},
    {Language::Spanish, &Captions::menueAnsicht, "V&ista"},
    {Language::Spanish, &Captions::menueAnsichtZeichnen, "&Dijubar"},
    {Language::Spanish, &Captions::brilleItem1, "Gafas &Rojo-Verde"},
    {Language::Spanish, &Captions::brilleItem2, "Gafas Rojo-&Blue"},
    {Language::Spanish, &Captions::groupBoxSkalierung, "Factor de Zoom"},
    {Language::Spanish, &Captions::zoomLabel, "Factor de Zoom:"},
    {Language::Spanish, &Captions::viewHint, "Arrastrar para girar, rueda para el zoom"},
    // Deliberately left in English.
    {Language::Spanish, &Captions::animateNone, "No Animation"},
    {Language::Spanish, &Captions::animateByInkr, "Increment by"},
    {Language::Spanish, &Captions::animateByFile, "Load Animation"},
    {Language::Spanish, &Captions::stampfLabel, "Angulo de [?] :"},
    {Language::Spanish, &Captions::stampfinkrLabel, "Angulo de [?]:"},
    {Language::Spanish, &Captions::gierLabel, "Angulo de [?]:"},
    {Language::Spanish, &Captions::gierinkrLabel, "Angulo de [?]:"},
    {Language::Spanish, &Captions::menueDateiBeenden, "&Exit"},
    {Language::English, &Captions::menueDateiBeenden, "&Exit"},
    {Language::Deutsch, &Captions::menueDateiBeenden, "&Beenden"},
};

TEST(LanguageTableTest, CaptionSpotChecks) {
  for (const CaptionCase& c : kCaptionCases) {
    // The expected text names the row in a failure message, since a member pointer has no readable
    // form.
    SCOPED_TRACE(c.expected.toStdString());
    // The call and c.field bind more tightly than the .* operator, so the field is taken from the
    // returned object without extra brackets.
    EXPECT_EQ(captionsFor(c.language).*c.field, c.expected);
  }
}

TEST(LanguageTableTest, GermanViewMenuAndTabShareTheirName) {
  // The menu and the tab are two separate fields, so a new wording has to be entered in both.
  const Captions& german = captionsFor(Language::Deutsch);
  EXPECT_EQ(german.menueAnsicht, "&Ansicht");
  EXPECT_EQ(german.page1, "&Ansicht");
}

TEST(LanguageTableTest, AccentedLettersAreSingleCharacters) {
  const QString gruen = captionsFor(Language::Deutsch).brilleItem1;
  // Sixteen counts the ampersand and takes the u with its dots as one character. Had its two UTF-8
  // bytes been stored as two characters, the size would be 17.
  EXPECT_EQ(gruen.size(), 16);
  EXPECT_EQ(gruen, QStringView(u"&Rot-Gr\u00FCn-Brille"));
  const QString espanol = captionsFor(Language::Spanish).menueOptionenSpanish;
  EXPECT_EQ(espanol.size(), 8);
  // 0xF1 is the n with a tilde as one UTF-16 unit. Index 5 counts from the ampersand at 0 when the
  // text starts with one, as menu captions here do.
  EXPECT_EQ(espanol.at(5), QChar(0xF1));
}

TEST(LanguageTableTest, EveryCaptionIsSet) {
  for (Language language : {Language::Deutsch, Language::English, Language::Spanish}) {
    const Captions& c = captionsFor(language);
    // The list is kept by hand: a field added to Captions is checked for emptiness only after it
    // has been added here as well.
    for (const QString* text : {&c.menueDatei,
                                &c.menueDateiSpeichern,
                                &c.menueDateiBeenden,
                                &c.menueAnsicht,
                                &c.menueAnsichtZeichnen,
                                &c.menueOptionen,
                                &c.menueOptionenDeutsch,
                                &c.menueOptionenEnglish,
                                &c.menueOptionenSpanish,
                                &c.page0,
                                &c.page1,
                                &c.radioGrpDim,
                                &c.dimItem0,
                                &c.dimItem1,
                                &c.radioGrpPersp,
                                &c.perspItem0,
                                &c.perspItem1,
                                &c.radioGrpBrille,
                                &c.brilleItem0,
                                &c.brilleItem1,
                                &c.brilleItem2,
                                &c.groupBoxOrientierung,
                                &c.rollLabel,
                                &c.stampfLabel,
                                &c.gierLabel,
                                &c.animateNone,
                                &c.animateByInkr,
                                &c.animateByFile,
                                &c.rollinkrLabel,
                                &c.stampfinkrLabel,
                                &c.gierinkrLabel,
                                &c.bildAnzahlLabel,
                                &c.groupBoxSkalierung,
                                &c.zoomLabel,
                                &c.psDatei,
                                &c.viewHint,
                                &c.menuStereoFormat,
                                &c.formatAsGlasses,
                                &c.eyeAngleItem,
                                &c.reverseEyesItem}) {
      EXPECT_FALSE(text->isEmpty());
    }
  }
}

}  // namespace
}  // namespace kelmo
