// Where the window's files go: the open and save dialogs start with the
// user's files (the opened model's folder, the folder the program was
// started in), never in the working folder; an export asks before it
// replaces a file, says where it wrote, and its name follows the kind.
#include <QComboBox>
#include <QDir>
#include <QFile>

#include "app/DocumentFolder.h"
#include "app/ExportDialog.h"
#include "settings/DialogCaptions.h"
#include "support/KelmoWindowTest.h"
#include "support/WindowAccess.h"

namespace kelmo::test {
namespace {

using Kind = ScriptedHost::Kind;

const QString kCube = QStringLiteral(KELMO_TEST_DATA_DIR "/mesh/cube.obj");

class FilePlacesTest : public KelmoWindowTest {
 protected:
  void SetUp() override {
    KelmoWindowTest::SetUp();
    writeModel(kDeepModel);
    for (const char* folder : {"started", "models", "pictures", "home"})
      ASSERT_TRUE(QDir(path(QString())).mkpath(QString::fromLatin1(folder)));
    host.startedIn = path(QStringLiteral("started"));
    host.recentPath = path(QStringLiteral("state/recent-models"));
  }

  void start() {
    createWindows();
    showMain();
    main().adjustments().AnimateByInkr()->setChecked(true);
    main().adjustments().BildAnzahl()->setValue(4);
  }

  // Opens a copy of the cube in models/.
  void openModelInItsFolder() {
    ASSERT_TRUE(QFile::copy(kCube, path(QStringLiteral("models/cube.obj"))));
    host.openAnswers.push_back(path(QStringLiteral("models/cube.obj")));
    main().menus().MenueDateiOeffnen()->trigger();
    WindowAccess::finishModelRead(main());
    ASSERT_TRUE(host.messageTexts().empty());
    host.events.clear();
  }

  // Answers the next export dialog: types `name`, accepts.
  void typeAndAccept(const QString& name) {
    host.dialogScripts.push_back([name](QDialog& dialog) {
      dynamic_cast<ExportDialog&>(dialog).FileName->setText(name);
      return int(QDialog::Accepted);
    });
  }
  // The next export dialog is looked at and closed: what its name box shows.
  void recordName(QString* shown) {
    host.dialogScripts.push_back([shown](QDialog& dialog) {
      *shown = dynamic_cast<ExportDialog&>(dialog).FileName->text();
      return int(QDialog::Rejected);
    });
  }
};

TEST(DocumentFolderTest, TheUsersFilesComeFirstThenTheStartFolderThenPictures) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString root = dir.path();
  for (const char* folder : {"models", "started", "pictures", "home"})
    ASSERT_TRUE(QDir(root).mkpath(QString::fromLatin1(folder)));
  auto in = [&root](const char* name) { return name[0] == 0 ? QString() : root + QLatin1Char('/') + name; };
  const struct {
    const char* name;
    const char* model;
    const char* started;
    const char* pictures;
    const char* expected;
  } cases[] = {
      {"an opened model's folder", "models/ship.obj", "started", "pictures", "models"},
      {"the settings' own model", "", "started", "pictures", "started"},
      {"a model whose folder went away", "gone/ship.obj", "started", "pictures", "started"},
      {"started in a folder that went away", "", "gone", "pictures", "pictures"},
      {"no start folder known", "", "", "pictures", "pictures"},
      {"no pictures folder either", "", "", "missing", "home"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(documentFolder(in(c.model), in(c.started), in(c.pictures), in("home")), in(c.expected));
  }
  // A desktop may start the program in the root folder: nobody's own.
  EXPECT_EQ(documentFolder({}, QStringLiteral("/"), in("pictures"), in("home")), in("pictures"));
}

// Every dialog that picks the user's files, before and after a model was
// opened: the start folder, then the model's folder; never the working one.
TEST_F(FilePlacesTest, DialogsStartInTheOpenedModelsFolderElseWhereTheProgramStarted) {
  start();
  main().Register->setCurrentIndex(1);  // the view page, so a picture can be saved as BMP
  auto folders = [this] {
    host.events.clear();
    host.openAnswers.push_back(std::nullopt);
    main().menus().MenueDateiOeffnen()->trigger();
    WindowAccess::finishModelRead(main());
    host.saveAnswers.push_back(std::nullopt);
    main().MenueDateiSpeichernClick();
    QString picture, animation;
    recordName(&picture);
    main().MenueDateiExportBildClick();
    recordName(&animation);
    main().MenueDateiExportAnimationClick();
    QStringList seen;
    for (const auto& e : host.events)
      if (e.kind == Kind::OpenFile || e.kind == Kind::SaveFile) seen << e.request.folder;
    seen << QFileInfo(picture).absolutePath() << QFileInfo(animation).absolutePath();
    return seen;
  };
  const QString started = path(QStringLiteral("started"));
  EXPECT_EQ(folders(), QStringList(4, started));
  EXPECT_EQ(host.unscripted, 0);

  openModelInItsFolder();
  const QString models = path(QStringLiteral("models"));
  EXPECT_EQ(folders(), QStringList(4, models));
  // The editor's own file dialog keeps its start.
  EXPECT_TRUE(main().SaveDialog1.folder.isEmpty());
}

TEST_F(FilePlacesTest, ABareNameIsWrittenInTheFolderShownAndTheMessageSaysWhere) {
  start();
  typeAndAccept(QStringLiteral("shot.png"));
  host.messageAnswers.push_back(MessageAnswer::Ok);
  main().MenueDateiExportBildClick();
  const QString written = path(QStringLiteral("started/shot.png"));
  EXPECT_TRUE(QFile::exists(written));
  EXPECT_FALSE(fileExists(QStringLiteral("shot.png"))) << "nothing in the working folder";
  EXPECT_EQ(host.messageTexts(),
            std::vector<QString>{QStringLiteral("The picture was written to \"%1\".").arg(written)});
}

// An existing file is replaced only after Yes; after No the dialog comes back
// with the name typed and the file is as it was.
TEST_F(FilePlacesTest, AnExportAsksBeforeItReplacesAFile) {
  start();
  const struct {
    const char* name;
    bool animation;
    const char* typed;
    const char* existing;  // the file the question names
    MessageAnswer answer;
  } cases[] = {
      {"picture, No", false, "started/shot.png", "started/shot.png", MessageAnswer::No},
      {"picture, Yes", false, "started/shot.png", "started/shot.png", MessageAnswer::Yes},
      {"frames, one of them there", true, "started/f{frame:2}.png", "started/f03.png", MessageAnswer::No},
      {"video, Yes", true, "started/clip.gif", "started/clip.gif", MessageAnswer::Yes},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host.events.clear();
    const QString existing = QString::fromLatin1(c.existing);
    writeFile(existing, "old");
    typeAndAccept(path(QString::fromLatin1(c.typed)));
    host.messageAnswers.push_back(c.answer);
    QString shownAgain;
    if (c.answer == MessageAnswer::No) {
      recordName(&shownAgain);
    } else {
      host.messageAnswers.push_back(MessageAnswer::Ok);  // where it was written
    }
    if (c.animation) {
      main().MenueDateiExportAnimationClick();
    } else {
      main().MenueDateiExportBildClick();
    }
    ASSERT_GE(host.events.size(), 2u);
    const auto question = std::find_if(host.events.begin(), host.events.end(),
                                       [](const auto& e) { return e.kind == Kind::Message; });
    ASSERT_NE(question, host.events.end());
    EXPECT_EQ(question->text, QStringLiteral("\"%1\" already exists. Replace it?").arg(path(existing)));
    EXPECT_EQ(question->buttons, MessageButtons::YesNo);
    if (c.answer == MessageAnswer::No) {
      EXPECT_EQ(readFile(existing), "old");
      EXPECT_EQ(shownAgain, path(QString::fromLatin1(c.typed)));
    } else {
      EXPECT_NE(readFile(existing), "old");
      EXPECT_EQ(host.messageTexts().size(), 2u);
    }
    QFile::remove(path(existing));
  }
  EXPECT_EQ(host.unscripted, 0);
}

TEST(ExportDialogKindTest, TheKindFollowsTheNameAndTheNameTheKind) {
  using P = ExportDialog::Purpose;
  const DialogCaptions& texts = dialogCaptionsFor(Language::English);
  const struct {
    P purpose;
    const char* typed;
    int kind;            // shown after typing
    const char* target;  // written, in the folder /f
  } cases[] = {
      {P::Picture, "shot.svg", 1, "/f/shot.svg"},
      {P::Picture, "/g/shot.pdf", 2, "/g/shot.pdf"},
      {P::Picture, "shot.PNG", 0, "/f/shot.PNG"},
      {P::Animation, "sub/clip.webm", 2, "/f/sub/clip.webm"},
      {P::Animation, "f{frame}.png", 0, "/f/f{frame}.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    ExportDialog dialog(c.purpose, texts, nullptr);
    dialog.Kind->setCurrentIndex(1);
    dialog.FileName->setText(QString::fromLatin1(c.typed));
    emit dialog.FileName->textEdited(dialog.FileName->text());
    EXPECT_EQ(dialog.Kind->currentIndex(), c.kind);
    EXPECT_EQ(dialog.targetName(QStringLiteral("/f")), QString::fromLatin1(c.target));
  }

  // A name without one of the kinds' extensions gets the chosen kind's.
  const struct {
    P purpose;
    int kind;
    const char* typed;
    const char* target;
  } bare[] = {{P::Picture, 1, "shot", "/f/shot.svg"},
              {P::Picture, 0, "shot.jpg", "/f/shot.png"},
              {P::Animation, 1, "clip", "/f/clip.mp4"},
              {P::Animation, 0, "turn", "/f/turn-{frame:4}.png"}};
  for (const auto& c : bare) {
    SCOPED_TRACE(c.typed);
    ExportDialog dialog(c.purpose, texts, nullptr);
    dialog.Kind->setCurrentIndex(c.kind);
    dialog.FileName->setText(QString::fromLatin1(c.typed));
    EXPECT_EQ(dialog.targetName(QStringLiteral("/f")), QString::fromLatin1(c.target));
  }

  // A file picked in the browser picks its kind too.
  ExportDialog dialog(P::Picture, texts, [](const QString&) { return QStringLiteral("/g/plan.pdf"); });
  dialog.Browse->click();
  EXPECT_EQ(dialog.FileName->text(), QStringLiteral("/g/plan.pdf"));
  EXPECT_EQ(dialog.Kind->currentIndex(), 2);
}

}  // namespace
}  // namespace kelmo::test
