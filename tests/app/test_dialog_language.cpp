// The dialogs and messages of exporting and of opening models speak the
// language the menus show: switched in turn to each language, the window's
// dialogs take their texts from that language's captions, and the English
// messages are the sentences the command line prints.
#include <cerrno>
#include <chrono>
#include <set>
#include <thread>

#include <QComboBox>
#include <QDir>
#include <QFormLayout>

#include "app/ExportDialog.h"
#include "app/ProblemText.h"
#include "export/AnimationExport.h"
#include "export/ExportJob.h"
#include "export/PictureExport.h"
#include "settings/DialogCaptions.h"
#include "support/KelmoWindowTest.h"
#include "support/WindowAccess.h"

namespace kelmo::test {
namespace {

using Kind = ScriptedHost::Kind;

// What an open export dialog shows.
struct DialogView {
  QString title;
  QStringList labels;   // the form's field labels, top to bottom
  QStringList buttons;  // Browse and the dialog's own, in any order
  QStringList kinds;
  QString hint;
  FileDialogRequest browse;  // what Browse asked the file dialog
};

// The labels of the form's rows, top to bottom, each with its field.
QStringList rowLabels(QDialog& dialog) {
  QStringList texts;
  auto* form = dynamic_cast<QFormLayout*>(dialog.layout());
  if (form == nullptr) return texts;
  for (int row = 0; row < form->rowCount(); ++row) {
    QLayoutItem* item = form->itemAt(row, QFormLayout::LabelRole);
    auto* label = item != nullptr ? qobject_cast<QLabel*>(item->widget()) : nullptr;
    if (label == nullptr) continue;
    EXPECT_NE(label->buddy(), nullptr)
        << "the accelerator of " << label->text().toStdString() << " goes nowhere";
    texts << label->text();
  }
  return texts;
}

QStringList sorted(QStringList list) {
  list.sort();
  return list;
}

struct LanguageCase {
  const char* name;
  Language language;
};

const LanguageCase kLanguages[] = {
    {"English", Language::English},
    {"Deutsch", Language::Deutsch},
    {"Spanish", Language::Spanish},
    {"English", Language::English},  // and back
};

class DialogLanguageTest : public KelmoWindowTest {
 protected:
  void SetUp() override {
    KelmoWindowTest::SetUp();
    writeModel();
    createWindows();
    showMain();
  }

  // Opens the dialog of `purpose`, reads it, presses Browse (answered with
  // Cancel) and closes it with Cancel.
  DialogView openExportDialog(ExportDialog::Purpose purpose) {
    DialogView view;
    host.dialogScripts.push_back([&](QDialog& dialog) {
      auto& d = dynamic_cast<ExportDialog&>(dialog);
      view.title = d.windowTitle();
      view.labels = rowLabels(d);
      if (auto* hint = d.findChild<QLabel*>(QStringLiteral("FramePatternHint"))) view.hint = hint->text();
      for (QPushButton* b : d.findChildren<QPushButton*>()) view.buttons << b->text();
      for (int i = 0; i < d.Kind->count(); ++i) view.kinds << d.Kind->itemText(i);
      host.saveAnswers.push_back(std::nullopt);
      d.Browse->click();
      if (!host.events.empty() && host.events.back().kind == Kind::SaveFile)
        view.browse = host.events.back().request;
      return int(QDialog::Rejected);
    });
    if (purpose == ExportDialog::Purpose::Picture) {
      main().MenueDateiExportBildClick();
    } else {
      main().MenueDateiExportAnimationClick();
    }
    return view;
  }
};

// The accelerators of one dialog's labels and buttons, each key once.
void expectNoAcceleratorClash(const DialogView& view) {
  std::set<QChar> keys;
  for (const QString& caption : view.labels + view.buttons) {
    const qsizetype at = caption.indexOf(u'&');
    if (at < 0) continue;
    const QChar key = caption[at + 1].toLower();
    EXPECT_TRUE(keys.insert(key).second) << "accelerator clash on " << caption.toStdString();
  }
}

TEST_F(DialogLanguageTest, ExportDialogsAndTheirProgressSpeakTheMenusLanguage) {
  main().adjustments().AnimateByInkr()->setChecked(true);
  main().adjustments().BildAnzahl()->setValue(3);
  DialogView previousPicture;
  for (const LanguageCase& l : kLanguages) {
    SCOPED_TRACE(l.name);
    main().ApplyLanguage(QString::fromLatin1(l.name));
    const DialogCaptions& c = dialogCaptionsFor(l.language);

    const DialogView picture = openExportDialog(ExportDialog::Purpose::Picture);
    EXPECT_EQ(picture.title, c.exportPictureTitle);
    EXPECT_EQ(picture.labels, (QStringList{c.fileLabel, c.kindLabel, c.sizeLabel, c.stereoFormatLabel}));
    EXPECT_EQ(sorted(picture.buttons), sorted({c.browseButton, c.okButton, c.cancelButton}));
    EXPECT_EQ(picture.kinds, (QStringList{c.kindPng, c.kindSvg, c.kindPdf}));
    EXPECT_EQ(picture.browse.title, c.exportPictureTitle);
    EXPECT_EQ(picture.browse.filter, c.pictureFilter);
    expectNoAcceleratorClash(picture);
    // Another language shows other words in the same dialog.
    if (!previousPicture.title.isEmpty() && l.language != Language::English) {
      EXPECT_NE(picture.title, previousPicture.title);
      EXPECT_NE(picture.labels, previousPicture.labels);
    }
    previousPicture = picture;

    const DialogView animation = openExportDialog(ExportDialog::Purpose::Animation);
    EXPECT_EQ(animation.title, c.exportAnimationTitle);
    EXPECT_EQ(animation.labels, (QStringList{c.filePatternLabel, c.kindLabel, c.sizeLabel,
                                             c.framesPerSecondLabel, c.stereoFormatLabel}));
    EXPECT_EQ(sorted(animation.buttons), sorted({c.browseButton, c.okButton, c.cancelButton}));
    EXPECT_EQ(animation.kinds, (QStringList{c.kindFrames, c.kindMp4, c.kindWebm, c.kindGif}));
    EXPECT_EQ(animation.hint, c.framePatternHint);
    EXPECT_EQ(animation.browse.title, c.exportAnimationTitle);
    EXPECT_EQ(animation.browse.filter, c.animationFilter);
    expectNoAcceleratorClash(animation);

    // The progress window, and the message of an export cancelled at once.
    const QString clip = path(QStringLiteral("clip.gif"));
    host.dialogScripts.push_back([&](QDialog& dialog) {
      dynamic_cast<ExportDialog&>(dialog).setValues(clip, QSize(32, 24), 25);
      return int(QDialog::Accepted);
    });
    QString title, first, cancel, later;
    WindowAccess::exportObserver(main()) = [&](ExportJob& job) {
      auto* progress = main().findChild<ExportProgressDialog*>(QStringLiteral("ExportProgress"));
      ASSERT_NE(progress, nullptr);
      title = progress->windowTitle();
      first = progress->Status->text();
      cancel = progress->Cancel->text();
      progress->showProgress(1, 3, 65.0);
      later = progress->Status->text();
      job.cancel();
    };
    host.messageAnswers.push_back(MessageAnswer::Ok);
    host.events.clear();
    main().MenueDateiExportAnimationClick();
    WindowAccess::exportObserver(main()) = nullptr;
    EXPECT_EQ(title, c.exportAnimationTitle);
    EXPECT_EQ(first, c.frameOf.arg(0).arg(3));
    EXPECT_EQ(cancel, c.cancelButton);
    EXPECT_EQ(later, c.frameOfTimeLeft.arg(1).arg(3).arg(QStringLiteral("1 min 05 s")));
    ASSERT_EQ(host.messageTexts().size(), 1U);
    EXPECT_EQ(host.messageTexts().front(), c.exportCancelled.arg(QDir::toNativeSeparators(clip)));
  }
}

TEST_F(DialogLanguageTest, OpeningAModelSpeaksTheMenusLanguage) {
  // A read that never ends by itself: the progress window comes, and its
  // Cancel ends the read.
  const WindowAccess::ModelOpener endless = [](const std::string&, const std::string&,
                                               const LoadProgress& progress) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (progress(0.5) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    OpenedModel cancelled;
    cancelled.status = OpenedModel::Status::Cancelled;
    return cancelled;
  };
  host.clockStep = 0.3;
  const QString missing = path(QStringLiteral("gone.obj"));
  for (const LanguageCase& l : kLanguages) {
    SCOPED_TRACE(l.name);
    main().ApplyLanguage(QString::fromLatin1(l.name));
    const DialogCaptions& c = dialogCaptionsFor(l.language);
    WindowAccess::modelOpener(main()) = endless;
    host.events.clear();
    host.cancelProgressAfter = 1;
    host.openAnswers.push_back(path(QStringLiteral("ship.obj")));
    main().menus().MenueDateiOeffnen()->trigger();
    WindowAccess::finishModelRead(main());
    ASSERT_EQ(host.count(Kind::OpenFile), 1);
    EXPECT_EQ(host.events[0].request.title, c.openModelTitle);
    EXPECT_TRUE(host.events[0].request.filter.startsWith(c.allModelFiles + QStringLiteral(" (*.dat ")));
    EXPECT_TRUE(host.events[0].request.filter.contains(QStringLiteral("|") + c.ownModelFormat +
                                                       QStringLiteral(" (*.dat)|*.dat|")));
    ASSERT_EQ(host.count(Kind::Progress), 1);
    EXPECT_EQ(host.events[1].text, c.readingModel.arg(QStringLiteral("ship.obj")));
    EXPECT_EQ(host.events[1].cancel, c.cancelButton);
    EXPECT_TRUE(host.messageTexts().empty());

    // A file that cannot be opened: the message names it in this language.
    WindowAccess::modelOpener(main()) = nullptr;
    host.events.clear();
    host.cancelProgressAfter = -1;
    host.messageAnswers.push_back(MessageAnswer::Ok);
    WindowAccess::openModelFile(main(), missing);
    ASSERT_EQ(host.messageTexts().size(), 1U);
    const std::string shown = host.messageTexts().front().toStdString();
    const std::string commandLine = openModel(missing.toStdString(), missing.toStdString()).message;
    EXPECT_TRUE(
        host.messageTexts().front().startsWith(c.cannotOpen.section(QStringLiteral("%1"), 0, 0) + missing))
        << shown;
    EXPECT_EQ(shown == commandLine, l.language == Language::English) << shown;
  }
}

// Failures the lower layers report by code: in English the window says
// what the command line prints, in the other languages something else that
// still names the same file.
void expectSaidInEveryLanguage(const ExportProblem& problem) {
  const QString english = exportProblemText(problem, dialogCaptionsFor(Language::English));
  EXPECT_EQ(english, EnglishText(problem));
  for (const Language other : {Language::Deutsch, Language::Spanish}) {
    const QString text = exportProblemText(problem, dialogCaptionsFor(other));
    EXPECT_NE(text, english);
    EXPECT_TRUE(text.contains(problem.file)) << text.toStdString();
    EXPECT_TRUE(text.contains(problem.folder)) << text.toStdString();
  }
}

TEST(ProblemTextTest, ExportProblemsInEnglishAreTheCommandLinesSentences) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString at = dir.path() + QLatin1Char('/');
  QFile plain(at + QStringLiteral("plain"));
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub.gif")));

  using Code = ExportProblem::Code;
  using Reason = ExportProblem::Reason;
  const struct {
    const char* output;
    QSize size;
    int frames, lastFrame, fps;
    Code code;
    Reason reason;
  } cases[] = {
      {"a.gif", {64, 48}, 0, 0, 25, Code::NoFrames, Reason::None},
      {"a.gif", {64, 48}, 3, 9, 25, Code::RangeOutside, Reason::None},
      {"a.gif", {0, 48}, 3, 0, 25, Code::SizeOutside, Reason::None},
      {"a.gif", {64, 48}, 3, 0, 999, Code::FrameRateOutside, Reason::None},
      {"f{frame.png", {64, 48}, 3, 0, 25, Code::PatternUnclosed, Reason::None},
      {"f{frame:0}.png", {64, 48}, 3, 0, 25, Code::PatternDigits, Reason::None},
      {"d{frame}/f.png", {64, 48}, 3, 0, 25, Code::PatternInFolder, Reason::None},
      {"{frame}{frame}.png", {64, 48}, 3, 0, 25, Code::PatternTwice, Reason::None},
      {"f{frame}.tiff", {64, 48}, 3, 0, 25, Code::PatternExtension, Reason::None},
      {"a.avi", {64, 48}, 3, 0, 25, Code::NeitherPatternNorVideo, Reason::None},
      {"a.mp4", {63, 48}, 3, 0, 25, Code::CannotWrite, Reason::VideoNeedsEvenSize},
      {"a.gif", {1, 1}, 3, 0, 25, Code::CannotWrite, Reason::VideoTooSmall},
      {"none/a.gif", {64, 48}, 3, 0, 25, Code::CannotWrite, Reason::FolderMissing},
      {"plain/a.gif", {64, 48}, 3, 0, 25, Code::CannotWrite, Reason::NotAFolder},
      {"sub.gif", {64, 48}, 3, 0, 25, Code::CannotWrite, Reason::IsFolder},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.output);
    AnimationExportRequest r;
    r.poses.resize(std::size_t(c.frames));
    r.lastFrame = c.lastFrame;
    r.size = c.size;
    r.fps = c.fps;
    r.output = at + QString::fromLatin1(c.output);
    const ExportProblem problem = exportRequestProblem(r);
    EXPECT_EQ(problem.code, c.code);
    EXPECT_EQ(problem.reason, c.reason);
    expectSaidInEveryLanguage(problem);
  }

  // A picture into a folder that is not there fails before anything is drawn.
  ExportProblem picture;
  EXPECT_FALSE(writePicture(RenderRequest{}, QSize(8, 8), at + QStringLiteral("none/p.png"),
                            PictureFormat::Png, &picture));
  EXPECT_EQ(picture.reason, Reason::FolderMissing);
  expectSaidInEveryLanguage(picture);
}

TEST(ProblemTextTest, OpenFailuresInEnglishAreTheCommandLinesSentences) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString at = dir.path() + QLatin1Char('/');
  auto write = [&](const char* name, const QByteArray& bytes) {
    QFile file(at + QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
  };
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("models.stl")));
  using Failure = OpenedModel::Failure;
  const std::pair<QString, Failure> cases[] = {
      {at + QStringLiteral("gone.obj"), Failure::CannotOpen},
      {at + QStringLiteral("models.stl"), Failure::IsFolder},
      {write("bad.dat", "1 2 3\n4 x 6\n"), Failure::InvalidNumber},
      {write("dots.obj", "v 0 0 0\nv 1 1 1\np 1 2\n"), Failure::NothingToDraw},
      {write("noise.glb", "this is not glTF"), Failure::NotAMesh},
      {write("notes.txt", "1 2 3\n"), Failure::NotAModelFormat},
  };
  for (const auto& [file, failure] : cases) {
    const OpenedModel m = openModel(file.toStdString(), file.toStdString());
    SCOPED_TRACE(m.message);
    ASSERT_EQ(m.status, OpenedModel::Status::Failed);
    EXPECT_EQ(m.failure, failure);
    EXPECT_EQ(openFailureText(m, file, dialogCaptionsFor(Language::English)).toStdString(), m.message);
    for (const Language other : {Language::Deutsch, Language::Spanish}) {
      const QString text = openFailureText(m, file, dialogCaptionsFor(other));
      EXPECT_NE(text.toStdString(), m.message);
      EXPECT_TRUE(text.contains(file)) << text.toStdString();
    }
  }
}

TEST(ProblemTextTest, WhatWasLeftOutInEnglishIsTheCommandLinesSentence) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.path() + QStringLiteral("/holes.off");
  QFile out(file);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write("OFF\n3 3 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n3 0 1 5\n");
  out.close();
  const OpenedModel m = openModel(file.toStdString(), file.toStdString());
  ASSERT_EQ(m.status, OpenedModel::Status::Ok) << m.message;
  const std::string name = "\"" + file.toStdString() + "\"";
  EXPECT_EQ(m.notice, "Faces of " + name +
                          " left out: 1, because they name vertices the file does not have. Faces of " +
                          name + " left out: 1 of 3, because the mesh reader did not read them.");
  EXPECT_EQ(leftOutText(m, file, dialogCaptionsFor(Language::English)).toStdString(), m.notice);
  for (const Language other : {Language::Deutsch, Language::Spanish}) {
    const QString text = leftOutText(m, file, dialogCaptionsFor(other));
    EXPECT_NE(text.toStdString(), m.notice);
    EXPECT_EQ(text.count(file), 2) << text.toStdString();
  }
}

// Reading an animation file and the settings' model at start: the English
// are the sentences the window showed before these were codes; the other
// languages say something else that keeps the file, the limit and the
// system's words.
TEST(ProblemTextTest, ReadingFailuresInEnglishAreTheWindowsSentences) {
  using Code = AnimationFileProblem::Code;
  const QString file = QStringLiteral("/tmp/flight.ani");
  FileContent tooLarge;
  tooLarge.status = ReadStatus::TooLarge;
  tooLarge.limit = kLargestReadFile;
  FileContent tooLargeBytes = tooLarge;
  tooLargeBytes.limit = 1000;
  FileContent noMemory;
  noMemory.status = ReadStatus::OutOfMemory;
  const struct {
    AnimationFileProblem problem;
    const char* english;
    QString kept;  // what every language's sentence holds
  } cases[] = {
      {AnimationFileProblem(Code::NotFound), "File not found.", {}},
      {AnimationFileProblem(Code::CannotRead, file, tooLarge),
       "The animation file \"/tmp/flight.ani\" cannot be read: it is larger than 1024 MB.",
       QStringLiteral("1024")},
      {AnimationFileProblem(Code::CannotRead, file, tooLargeBytes),
       "The animation file \"/tmp/flight.ani\" cannot be read: it is larger than 1000 bytes.",
       QStringLiteral("1000")},
      {AnimationFileProblem(Code::CannotRead, file, noMemory),
       "The animation file \"/tmp/flight.ani\" cannot be read: there is not enough memory to read it.", file},
      {AnimationFileProblem(Code::BadDataSet), "Error reading data from animation file!", {}},
      {AnimationFileProblem(Code::TooManyDataSets, {}, {}, 32767),
       "Animation file holds more than 32767 data sets; only the first 32767 were read.",
       QStringLiteral("32767")},
      {AnimationFileProblem(Code::TooFewDataSets), "Animation file contains too few valid data sets!", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.english);
    const QString english = animationFileProblemText(c.problem, dialogCaptionsFor(Language::English));
    EXPECT_EQ(english, QString::fromUtf8(c.english));
    for (const Language other : {Language::Deutsch, Language::Spanish}) {
      const QString text = animationFileProblemText(c.problem, dialogCaptionsFor(other));
      EXPECT_NE(text, english);
      EXPECT_TRUE(text.contains(c.kept)) << text.toStdString();
      EXPECT_TRUE(text.contains(c.problem.file)) << text.toStdString();
    }
  }

  // The English reasons are the file reader's own, the system's words in every language.
  FileContent missing;
  missing.status = ReadStatus::CannotOpen;
  missing.systemError = ENOENT;
  FileContent special;
  special.status = ReadStatus::NotRegular;
  for (const FileContent& read : {tooLarge, tooLargeBytes, noMemory, missing, special}) {
    EXPECT_EQ(readReasonText(read, dialogCaptionsFor(Language::English)).toStdString(), read.reason());
  }
  EXPECT_EQ(readReasonText(missing, dialogCaptionsFor(Language::Deutsch)).toStdString(), missing.reason());

  using Failure = OpenedModel::Failure;
  OpenedModel bad;
  bad.failure = Failure::InvalidNumber;
  bad.line = 3;
  bad.token = "1,5";
  OpenedModel memory;
  memory.failure = Failure::OutOfMemory;
  OpenedModel gone;
  gone.failure = Failure::CannotOpen;
  const std::pair<const OpenedModel*, const char*> starts[] = {
      {&bad, "Invalid numeric input in \"ship.dat\", line 3: \"1,5\"."},
      {&memory, "Not enough memory to load \"ship.dat\"."},
      {&gone, "Data file not found."},
  };
  for (const auto& [opened, english] : starts) {
    SCOPED_TRACE(english);
    const QString shown = QStringLiteral("ship.dat");
    EXPECT_EQ(startModelFailureText(*opened, shown, dialogCaptionsFor(Language::English)),
              QString::fromUtf8(english));
    for (const Language other : {Language::Deutsch, Language::Spanish})
      EXPECT_NE(startModelFailureText(*opened, shown, dialogCaptionsFor(other)), QString::fromUtf8(english));
  }
}

}  // namespace
}  // namespace kelmo::test
