// The captions of opening models and exporting in the three languages: each
// translation keeps what the window fills in and what it parses, and every
// dialog keeps its accelerators apart.
#include "settings/DialogCaptions.h"

#include <iterator>
#include <set>

#include <QRegularExpression>

#include <gtest/gtest.h>

#include "SettingsTestSupport.h"

namespace kelmo {
namespace {

using Field = QString DialogCaptions::*;

// The name appears in failure traces and is also the key looked up in a language's sameAsEnglish
// set, so it has to be the field's exact spelling.
struct NamedField {
  const char* name;
  Field field;
};

// Both halves of an entry come from one word, so the name cannot drift from the member it stands
// for: KELMO_FIELD(okButton) gives { "okButton", &DialogCaptions::okButton }.
#define KELMO_FIELD(f) \
  { #f, &DialogCaptions::f }
// List each field once. A QString added to DialogCaptions stops the build at the size assertion
// below until it gets its entry here.
const NamedField kFields[] = {
    KELMO_FIELD(exportPictureTitle),
    KELMO_FIELD(exportAnimationTitle),
    KELMO_FIELD(fileLabel),
    KELMO_FIELD(filePatternLabel),
    KELMO_FIELD(browseButton),
    KELMO_FIELD(kindLabel),
    KELMO_FIELD(sizeLabel),
    KELMO_FIELD(framesPerSecondLabel),
    KELMO_FIELD(framePatternHint),
    KELMO_FIELD(kindPng),
    KELMO_FIELD(kindSvg),
    KELMO_FIELD(kindPdf),
    KELMO_FIELD(kindFrames),
    KELMO_FIELD(kindMp4),
    KELMO_FIELD(kindWebm),
    KELMO_FIELD(kindGif),
    KELMO_FIELD(pictureFilter),
    KELMO_FIELD(animationFilter),
    KELMO_FIELD(okButton),
    KELMO_FIELD(cancelButton),
    KELMO_FIELD(frameOf),
    KELMO_FIELD(frameOfTimeLeft),
    KELMO_FIELD(chooseAnimationFirst),
    KELMO_FIELD(stereoFormatLabel),
    KELMO_FIELD(formatAsView),
    KELMO_FIELD(eyeAngleTitle),
    KELMO_FIELD(eyeAngleLabel),
    KELMO_FIELD(noFrames),
    KELMO_FIELD(rangeOutside),
    KELMO_FIELD(sizeOutside),
    KELMO_FIELD(frameRateOutside),
    KELMO_FIELD(patternUnclosed),
    KELMO_FIELD(patternDigits),
    KELMO_FIELD(patternInFolder),
    KELMO_FIELD(patternTwice),
    KELMO_FIELD(patternExtension),
    KELMO_FIELD(neitherPatternNorVideo),
    KELMO_FIELD(cannotWrite),
    KELMO_FIELD(couldNotWrite),
    KELMO_FIELD(exportCancelled),
    KELMO_FIELD(replaceQuestion),
    KELMO_FIELD(pictureWritten),
    KELMO_FIELD(animationWritten),
    KELMO_FIELD(writingPicture),
    KELMO_FIELD(folderMissing),
    KELMO_FIELD(notAFolder),
    KELMO_FIELD(folderNotWritable),
    KELMO_FIELD(isFolder),
    KELMO_FIELD(cannotEncode),
    KELMO_FIELD(videoNeedsEvenSize),
    KELMO_FIELD(videoTooSmall),
    KELMO_FIELD(noEncoder),
    KELMO_FIELD(nothingMoreWritten),
    KELMO_FIELD(vectorsCannotInterleave),
    KELMO_FIELD(openModelTitle),
    KELMO_FIELD(allModelFiles),
    KELMO_FIELD(ownModelFormat),
    KELMO_FIELD(readingModel),
    KELMO_FIELD(cannotOpen),
    KELMO_FIELD(notRegularFile),
    KELMO_FIELD(cannotRead),
    KELMO_FIELD(invalidNumber),
    KELMO_FIELD(nothingToDraw),
    KELMO_FIELD(notAMesh),
    KELMO_FIELD(notAMeshBecause),
    KELMO_FIELD(notAModelFormat),
    KELMO_FIELD(leftOutBadIndex),
    KELMO_FIELD(leftOutDropped),
    KELMO_FIELD(leftOutStrips),
    KELMO_FIELD(notEnoughMemory),
    KELMO_FIELD(meshReaderCrashed),
    KELMO_FIELD(meshReaderTimedOut),
    KELMO_FIELD(meshReaderMissing),
    KELMO_FIELD(dataFileNotFound),
    KELMO_FIELD(animationNotFound),
    KELMO_FIELD(animationCannotRead),
    KELMO_FIELD(animationBadDataSet),
    KELMO_FIELD(animationTooMany),
    KELMO_FIELD(animationTooFew),
    KELMO_FIELD(animationNotSaved),
    KELMO_FIELD(animationFileExists),
    KELMO_FIELD(largerThanMegabytes),
    KELMO_FIELD(largerThanBytes),
    KELMO_FIELD(notEnoughMemoryToRead),
};
#undef KELMO_FIELD
// Every caption is in the list above, so every one is checked.
static_assert(sizeof(DialogCaptions) == std::size(kFields) * sizeof(QString));

// What the window fills in: %1, %2, %3, each as often as in English.
std::multiset<QString> placeholders(const QString& text) {
  // One digit is taken after the percent sign, so %1 to %9 are told apart and %10 would count as
  // %1.
  static const QRegularExpression marker(QStringLiteral("%[1-9]"));
  // A multiset ignores order but keeps counts. A translation may turn "%1 of %2" into a sentence
  // with %2 first, yet using %1 twice or dropping %2 makes the sets differ.
  std::multiset<QString> found;
  for (const QRegularExpressionMatch& m : marker.globalMatch(text)) found.insert(m.captured());
  return found;
}

// What stays verbatim: the placeholders of frame names, and in a file
// filter every pattern, so "(*.png)|*.png" survives translation.
QStringList verbatimParts(const QString& text) {
  // Three alternatives: a frame placeholder with an optional one-character width and an optional
  // closing brace, a pattern in parentheses, and a pattern after a bar. "(*.png)|*.png" gives the
  // two parts "(*.png)" and "|*.png", and "{frame:4}" is one part.
  static const QRegularExpression part(
      QStringLiteral("\\{frame(:[0-9N])?\\}?|\\(\\*\\.[a-z0-9]+\\)|\\|\\*\\.[a-z0-9]+"));
  // Unlike the placeholders, these parts are kept in a list, so their order counts too: a
  // translated filter has to name its patterns in the same sequence as the English one.
  QStringList parts;
  for (const QRegularExpressionMatch& m : part.globalMatch(text)) parts << m.captured();
  return parts;
}

// The strings in sameAsEnglish are field names as in kFields, not the caption texts.
struct LanguageCase {
  const char* name;
  Language language;
  std::set<std::string> sameAsEnglish;  // words that are the same in this language
};

// English is absent because it is the yardstick the others are compared with. A new language needs
// a row here and also a place in the language loop of the accelerator test.
const LanguageCase kTranslations[] = {
    {"Deutsch", Language::Deutsch, {"okButton"}},
    {"Spanish", Language::Spanish, {}},
};

TEST(DialogCaptionsTest, TranslationsKeepWhatTheWindowFillsInAndParses) {
  const DialogCaptions& english = dialogCaptionsFor(Language::English);
  for (const NamedField& f : kFields) {
    SCOPED_TRACE(f.name);
    // The English text is checked by itself first, since the comparisons below measure every
    // translation against it. The member access f.field binds before the .* operator, so this
    // reads the caption that f points to.
    EXPECT_FALSE((english.*f.field).isEmpty());
    for (const LanguageCase& l : kTranslations) {
      SCOPED_TRACE(l.name);
      const QString& text = dialogCaptionsFor(l.language).*f.field;
      EXPECT_FALSE(text.isEmpty());
      // This works in both directions: a caption still in English fails unless its field is
      // listed, and a listed one fails as soon as it gets wording of its own.
      EXPECT_EQ(text == english.*f.field, l.sameAsEnglish.contains(f.name)) << text.toStdString();
      EXPECT_EQ(placeholders(text), placeholders(english.*f.field)) << text.toStdString();
      EXPECT_EQ(verbatimParts(text), verbatimParts(english.*f.field)) << text.toStdString();
      // U+FFFD is the replacement character that decoders put in place of malformed input.
      EXPECT_FALSE(text.contains(u'\uFFFD')) << "an escape went wrong";
    }
  }
}

// The accelerator of a caption, or a null character when it has none.
QChar acceleratorOf(const QString& caption) {
  // The first ampersand is the one that counts. The letter after it is lowered, so "&File" and
  // "&format" both give f and are seen as a clash. An ampersand at the very end has no letter to
  // mark and gives the null character.
  const qsizetype at = caption.indexOf(u'&');
  return at >= 0 && at + 1 < caption.size() ? caption[at + 1].toLower() : QChar();
}

TEST(DialogCaptionsTest, EachDialogsAcceleratorsDifferInEveryLanguage) {
  using D = DialogCaptions;
  // Captions shared by both dialogs, such as browseButton and kindLabel, stand in each list,
  // because their letters have to fit in with different neighbours. A caption given an accelerator
  // in one of these dialogs belongs in its list, or its clashes go unnoticed.
  const struct {
    const char* dialog;
    std::vector<Field> fields;  // what has an accelerator in that dialog
  } dialogs[] = {
      {"export picture", {&D::fileLabel, &D::browseButton, &D::kindLabel, &D::sizeLabel}},
      {"export animation",
       {&D::filePatternLabel, &D::browseButton, &D::kindLabel, &D::sizeLabel, &D::framesPerSecondLabel}},
  };
  for (const Language language : {Language::English, Language::Deutsch, Language::Spanish}) {
    const DialogCaptions& c = dialogCaptionsFor(language);
    // The buttons of the dialogs go by Enter and Esc, as the toolkit's own.
    for (const QString* button : {&c.okButton, &c.cancelButton}) EXPECT_FALSE(button->contains(u'&'));
    for (const auto& d : dialogs) {
      SCOPED_TRACE(d.dialog);
      // The set starts empty for each dialog in each language, so the same letter may serve in
      // both dialogs but not twice within one.
      std::set<QChar> keys;
      for (const Field field : d.fields) {
        const QString& caption = c.*field;
        SCOPED_TRACE(caption.toStdString());
        // Exactly one ampersand makes the first one found by acceleratorOf the accelerator. A
        // doubled "&&" fails here.
        EXPECT_EQ(caption.count(u'&'), 1);
        const QChar key = acceleratorOf(caption);
        // This rejects the null character of a caption without an accelerator, and also a space or
        // punctuation mark after the ampersand.
        EXPECT_TRUE(key.isLetterOrNumber());
        // The second member of insert's result is false when the letter was already in the set,
        // that is, when an earlier caption of this dialog has taken it.
        EXPECT_TRUE(keys.insert(key).second) << "accelerator clash on " << QString(key).toStdString();
      }
    }
  }
}

}  // namespace
}  // namespace kelmo
