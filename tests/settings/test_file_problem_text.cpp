// A failed file write told in the window's language: English is the command
// line's sentence; German and Spanish put every reason in their own words and
// keep the file's name and the system's words as they are.
#include "settings/FileProblemText.h"

#include <set>

#include <gtest/gtest.h>

namespace kelmo {
namespace {

using Code = FileProblem::Code;
using Reason = FileProblem::Reason;

// The tests walk these two tables by hand, so a new enumerator is exercised only once it has been
// added here.
constexpr Code kCodes[] = {Code::CouldNotWrite, Code::CannotWritePostScript, Code::CannotSavePicture};
constexpr Reason kReasons[] = {
    Reason::Unknown,   Reason::System,     Reason::FolderInTheWay, Reason::NotRegularFile,
    Reason::NotOpen,   Reason::NoFolder,   Reason::InvalidName,    Reason::OldFileUnreadable,
    Reason::NoPicture, Reason::NoPageBegun};

// The system's words are filled in for each reason, also for those that must not print them, so a
// translation that shows them wrongly is caught.
FileProblem problemOf(Code code, Reason reason) {
  // A name with a placeholder in it must come out as it is.
  return FileProblem{code, reason, "/home/u/%1 ship.ps", "No space left on device"};
}

TEST(FileProblemText, EnglishIsTheCommandLinesSentence) {
  for (const Code code : kCodes) {
    for (const Reason reason : kReasons) {
      const FileProblem p = problemOf(code, reason);
      EXPECT_EQ(fileProblemText(p, Language::English).toStdString(), EnglishText(p));
    }
  }
  // The settings sentence goes in front of the file sentence, which follows unchanged.
  const FileProblem p = problemOf(Code::CouldNotWrite, Reason::System);
  EXPECT_EQ(settingsNotSavedText(p, Language::English).toStdString(),
            "The settings were not saved. Could not write \"/home/u/%1 ship.ps\": No space left on device.");
  // A default-made problem stands for no failure and gives an empty text, not a sentence with
  // gaps.
  EXPECT_TRUE(fileProblemText(FileProblem{}, Language::Deutsch).isEmpty());
}

class FileProblemTranslation : public ::testing::TestWithParam<Language> {};

TEST_P(FileProblemTranslation, EveryReasonInItsOwnWordsWithTheFileAndTheSystemsWords) {
  const Language language = GetParam();
  for (const Code code : kCodes) {
    // A fresh set for each code: two reasons must differ under the same code, while sentences of
    // different codes are not compared here.
    std::set<QString> sentences;
    for (const Reason reason : kReasons) {
      const FileProblem p = problemOf(code, reason);
      const QString text = fileProblemText(p, language);
      SCOPED_TRACE(text.toStdString());
      // Either pair of quotation marks will do. The %1 between them must survive: if the name were
      // filled in first and a second argument afterwards, that argument would land inside the
      // name.
      EXPECT_TRUE(text.contains(QStringLiteral("\u201e/home/u/%1 ship.ps\u201c")) ||
                  text.contains(QStringLiteral("\u00ab/home/u/%1 ship.ps\u00bb")));
      // A %2 still in the text would be a placeholder that was never filled.
      EXPECT_FALSE(text.contains(QStringLiteral("%2")));
      const bool systemWords = reason == Reason::System || reason == Reason::OldFileUnreadable;
      EXPECT_EQ(text.contains(QStringLiteral("No space left on device")), systemWords);
      // Reason::System is left out because its English reason is the system's own words, which
      // belong in the translation too.
      if (reason != Reason::System) {
        EXPECT_FALSE(text.contains(QString::fromStdString(englishReason(p)))) << "left in English";
      }
      sentences.insert(text);
    }
    EXPECT_EQ(sentences.size(), std::size(kReasons)) << "two reasons read alike";
  }
  // Whatever the translated opening says, the plain file sentence must close the text unchanged.
  const QString settings = settingsNotSavedText(problemOf(Code::CouldNotWrite, Reason::NoFolder), language);
  EXPECT_TRUE(settings.endsWith(fileProblemText(problemOf(Code::CouldNotWrite, Reason::NoFolder), language)));
  EXPECT_FALSE(settings.startsWith(QStringLiteral("The settings")));
}

INSTANTIATE_TEST_SUITE_P(Languages, FileProblemTranslation,
                         ::testing::Values(Language::Deutsch, Language::Spanish));

}  // namespace
}  // namespace kelmo
