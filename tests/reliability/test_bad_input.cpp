// Every file the program reads or writes, against files that are missing,
// empty, in the way, unreadable, garbage, huge or odd, and against writes
// that fail: one table of (file kind, case) and what the user gets. Where the
// window tells the user, the window is driven; elsewhere the library is.
// Every failed write must leave the file that was there byte for byte, and
// no run may touch any other file of its folder. Files that are not what
// they seem (FIFOs, links to devices, link loops, sparse giants, links in
// the way of a write) are cases of their own.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <iterator>
#include <map>
#include <optional>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>

#include "platform/HelpWindow.h"
#include "settings/Settings.h"
#include "support/KelmoWindowTest.h"
#include "support/ReliabilitySupport.h"
#include "support/WindowAccess.h"

namespace kelmo::test {
namespace {

enum class Kind {
  Model,
  AnimationLoad,
  AnimationSave,
  SettingsRead,
  SettingsWrite,
  PostScript,
  Bitmap,
  Help,
  kCount
};

enum class Case {
  // reading
  Missing,
  Empty,
  Directory,
  Unreadable,  // mode 000
  Garbage,
  NulByte,
  Huge,      // 100 MB
  LongLine,  // a line of a million characters
  NonAscii,
  Fifo,          // a FIFO without a writer: opening it for reading would wait for good
  LinkToDevice,  // a link to /dev/zero, which never ends
  SparseGiant,   // 64 GiB on record, nothing on disk
  LinkLoop,      // a link to itself
  // writing
  TargetIsDirectory,
  ReadOnlyFolder,
  ParentIsFile,
  FullDisk,
  TargetIsFifo,
  LinkToOtherFile,   // the name is a link to another file of the user's
  DanglingLink,      // the name is a link to a file that does not exist
  TargetIsLinkLoop,  // the name is a link to itself
  // the model file's name in the settings, in an 8-bit encoding
  EightBitName,
  // a help page whose picture is a device or a FIFO
  ImageIsDevice,
  ImageIsFifo,
  kCount
};

// What the user gets. `shown` is the text the user sees: the last message
// box of the window, the title the settings give the window, the help
// viewer's error; "" for none, and a text ending in "..." is a prefix.
// `count` is the model's records, the table's data rows, the settings'
// frame count, 0 for a write the settings file refused; -1 when unchecked.
struct Expected {
  const char* shown;
  long count;
};

struct Row {
  Kind kind;
  Case input;
  Expected expected;
};

constexpr std::size_t kHugeSize = 100u << 20;
constexpr int kMillion = 1'000'000;
const char* const kNotFound = "Data file not found.";
const char* const kFileNotFound = "File not found.";
const char* const kReadError = "Error reading data from animation file!";
const char* const kTooFew = "Animation file contains too few valid data sets!";
const char* const kTitle = "KELMO - kELMO";
const char* const kCouldNotWrite = "Could not write \"...";
const char* const kPostScriptFailed = "Cannot write the PostScript file \"...";
const char* const kNoHelpFile = "The help file \"ship.hlp\" was not found.";

// clang-format off
const Row kMatrix[] = {
    // The model at start-up: records are those before a bad token, plus the
    // all-zero record that a final line end gives.
    {Kind::Model, Case::Missing,    {kNotFound, 0}},
    {Kind::Model, Case::Empty,      {"", 0}},
    {Kind::Model, Case::Directory,  {kNotFound, 0}},
    {Kind::Model, Case::Unreadable, {kNotFound, 0}},
    {Kind::Model, Case::Garbage,    {"Invalid numeric input in \"Kelmo.dat\", line 1: \"\x7f" "ELF\".", 0}},
    {Kind::Model, Case::NulByte,    {"", 3}},
    {Kind::Model, Case::Huge,       {"", 3}},
    {Kind::Model, Case::LongLine,   {"", 2}},
    {Kind::Model, Case::NonAscii,   {"Invalid numeric input in \"Kelmo.dat\", line 3: \"Ã¼\".", 2}},
    {Kind::Model, Case::Fifo,         {kNotFound, 0}},
    {Kind::Model, Case::LinkToDevice, {kNotFound, 0}},
    {Kind::Model, Case::LinkLoop,     {kNotFound, 0}},
    // "Filename=Kelm\xF6.dat": the file of exactly those bytes is read.
    {Kind::Model, Case::EightBitName, {"", 9}},
    // Loading an animation into the table, which starts with one empty row.
    {Kind::AnimationLoad, Case::Missing,    {kFileNotFound, 1}},
    {Kind::AnimationLoad, Case::Empty,      {kTooFew, 1}},
    {Kind::AnimationLoad, Case::Directory,  {kFileNotFound, 1}},
    {Kind::AnimationLoad, Case::Unreadable, {kFileNotFound, 1}},
    {Kind::AnimationLoad, Case::Garbage,    {kTooFew, 1}},
    {Kind::AnimationLoad, Case::NulByte,    {"", 3}},
    {Kind::AnimationLoad, Case::Huge,       {"", 4}},
    {Kind::AnimationLoad, Case::LongLine,   {"", 3}},
    {Kind::AnimationLoad, Case::NonAscii,   {kReadError, 3}},
    {Kind::AnimationLoad, Case::Fifo,         {kFileNotFound, 1}},
    {Kind::AnimationLoad, Case::LinkToDevice, {kFileNotFound, 1}},
    // "... cannot be read: it is larger than 1024 MB."
    {Kind::AnimationLoad, Case::SparseGiant,  {"The animation file \"...", 1}},
    {Kind::AnimationLoad, Case::LinkLoop,     {kFileNotFound, 1}},
    // Saving the table over a good animation file, or where none can be.
    {Kind::AnimationSave, Case::TargetIsDirectory, {kCouldNotWrite, -1}},
    {Kind::AnimationSave, Case::ReadOnlyFolder,    {kCouldNotWrite, -1}},
    {Kind::AnimationSave, Case::ParentIsFile,      {kCouldNotWrite, -1}},
    {Kind::AnimationSave, Case::FullDisk,          {kCouldNotWrite, -1}},
    {Kind::AnimationSave, Case::TargetIsFifo,      {kCouldNotWrite, -1}},
    {Kind::AnimationSave, Case::TargetIsLinkLoop,  {kCouldNotWrite, -1}},
    // Reading the settings: the defaults, and whatever good keys remain.
    {Kind::SettingsRead, Case::Missing,    {kTitle, 50}},
    {Kind::SettingsRead, Case::Empty,      {kTitle, 50}},
    {Kind::SettingsRead, Case::Directory,  {kTitle, 50}},
    {Kind::SettingsRead, Case::Unreadable, {kTitle, 50}},
    {Kind::SettingsRead, Case::Garbage,    {kTitle, 50}},
    {Kind::SettingsRead, Case::NulByte,    {kTitle, 60}},
    {Kind::SettingsRead, Case::Huge,       {kTitle, 60}},
    {Kind::SettingsRead, Case::LongLine,   {kTitle, 60}},
    {Kind::SettingsRead, Case::NonAscii,   {"Grüße", 60}},
    {Kind::SettingsRead, Case::Fifo,         {kTitle, 50}},
    {Kind::SettingsRead, Case::LinkToDevice, {kTitle, 50}},
    {Kind::SettingsRead, Case::SparseGiant,  {kTitle, 50}},
    {Kind::SettingsRead, Case::LinkLoop,     {kTitle, 50}},
    // Writing the settings: refused with the reason, the old file kept; a
    // link loop stays a link loop.
    {Kind::SettingsWrite, Case::TargetIsDirectory, {kCouldNotWrite, 0}},
    {Kind::SettingsWrite, Case::ReadOnlyFolder,    {kCouldNotWrite, 0}},
    {Kind::SettingsWrite, Case::ParentIsFile,      {kCouldNotWrite, 0}},
    {Kind::SettingsWrite, Case::FullDisk,          {kCouldNotWrite, 0}},
    {Kind::SettingsWrite, Case::TargetIsFifo,      {kCouldNotWrite, 0}},
    {Kind::SettingsWrite, Case::SparseGiant,       {kCouldNotWrite, 0}},
    {Kind::SettingsWrite, Case::TargetIsLinkLoop,  {kCouldNotWrite, 0}},
    // kelmo.ps while the PostScript option is on; its name is fixed.
    {Kind::PostScript, Case::TargetIsDirectory, {kPostScriptFailed, -1}},
    {Kind::PostScript, Case::ReadOnlyFolder,    {kPostScriptFailed, -1}},
    {Kind::PostScript, Case::FullDisk,          {kPostScriptFailed, -1}},
    {Kind::PostScript, Case::TargetIsFifo,      {kPostScriptFailed, -1}},
    // A link named kelmo.ps is replaced by the page, never written through.
    {Kind::PostScript, Case::LinkToOtherFile,   {"", -1}},
    {Kind::PostScript, Case::DanglingLink,      {"", -1}},
    {Kind::PostScript, Case::TargetIsLinkLoop,  {"", -1}},
    // Saving the picture as a bitmap.
    {Kind::Bitmap, Case::TargetIsDirectory, {kCouldNotWrite, -1}},
    {Kind::Bitmap, Case::ReadOnlyFolder,    {kCouldNotWrite, -1}},
    {Kind::Bitmap, Case::ParentIsFile,      {kCouldNotWrite, -1}},
    {Kind::Bitmap, Case::FullDisk,          {kCouldNotWrite, -1}},
    {Kind::Bitmap, Case::TargetIsFifo,      {kCouldNotWrite, -1}},
    // A link under the name is replaced by the picture, as by every output.
    {Kind::Bitmap, Case::LinkToOtherFile,   {"", -1}},
    {Kind::Bitmap, Case::DanglingLink,      {"", -1}},
    // The help viewer on a data help file.
    {Kind::Help, Case::Missing,    {"The help file \"ship.hlp\" was not found.", -1}},
    {Kind::Help, Case::Empty,      {"The help file \"ship.hlp\" has no topic 100.", -1}},
    {Kind::Help, Case::Directory,  {"The help file \"ship.hlp\" was not found.", -1}},
    {Kind::Help, Case::Unreadable, {"The help file \"ship.hlp\" could not be read: ...", -1}},
    {Kind::Help, Case::Garbage,    {"The help file \"ship.hlp\" has no topic 100.", -1}},
    {Kind::Help, Case::NulByte,    {"", -1}},
    {Kind::Help, Case::Huge,       {"The help file \"...", -1}},  // "... is too large to be a help page."
    {Kind::Help, Case::LongLine,   {"", -1}},
    {Kind::Help, Case::NonAscii,   {"", -1}},
    {Kind::Help, Case::Fifo,          {kNoHelpFile, -1}},
    {Kind::Help, Case::LinkToDevice,  {"The help file \"ship.hlp\" could not be read: it is not a regular file", -1}},
    {Kind::Help, Case::SparseGiant,   {"The help file \"ship.hlp\" is too large to be a help page.", -1}},
    {Kind::Help, Case::LinkLoop,      {kNoHelpFile, -1}},
    // The page shows; its picture is missing.
    {Kind::Help, Case::ImageIsDevice, {"", -1}},
    {Kind::Help, Case::ImageIsFifo,   {"", -1}},
};
// clang-format on

// The contents a reading case puts into the file; Missing, Empty, Directory
// and Garbage are the same for every kind.
struct Contents {
  QByteArray good;  // what Unreadable makes unreadable
  QByteArray withNul;
  QByteArray hugeHead;  // 100 MB of blank lines between head and tail
  QByteArray hugeTail;
  QByteArray longLine;
  QByteArray nonAscii;
};

// A literal with its NUL bytes, which a plain conversion would cut off at.
template <std::size_t N>
QByteArray bytes(const char (&text)[N]) {
  return QByteArray(text, N - 1);
}

QByteArray repeated(const QByteArray& part, int totalSize) {
  QByteArray out;
  out.reserve(totalSize + part.size());
  while (out.size() < totalSize) out += part;
  return out;
}

const QByteArray kAniRow = "1 2 3 4 5 6 0.01\r\n";
const QByteArray kAniFlag = "# FLIGHTPATHALIGN yes\r\n";

Contents contentsFor(Kind kind) {
  switch (kind) {
    case Kind::Model:
      return {.good = kSmallModel,
              .withNul = bytes("1 2 3\n4\0 5 6\n"),
              .hugeHead = "1 2 3\n",
              .hugeTail = "4 5 6\n",
              // One number of a million digits: 1 after the zeros.
              .longLine = QByteArray(kMillion, '0') + "1 2 3\n",
              .nonAscii = "1 2 3\n4 5 6\n7 8 \xC3\xBC\n"};
    case Kind::AnimationLoad:
      return {
          .good = kAniFlag + kAniRow + kAniRow + kAniRow,
          .withNul = kAniFlag + kAniRow + bytes("1 2\0 3 4 5 6 0.01\r\n") + kAniRow,
          .hugeHead = kAniFlag + kAniRow + kAniRow + kAniRow,
          .hugeTail = kAniRow,
          // Extra numbers on a line are ignored, a million characters of them.
          .longLine = kAniFlag + "1 2 3 4 5 6 0.01" + repeated(" 9", kMillion) + "\r\n" + kAniRow + kAniRow,
          .nonAscii = QByteArray("# FLIGHTPATHALIGN yes \xE2\x80\x94 Flug \xC3\xBC"
                                 "ber K\xF6ln\r\n") +
                      kAniRow + kAniRow + "1 2 3 \xC3\xBC 5 6 0.01\r\n" + kAniRow};
    case Kind::SettingsRead:
      return {.good = "[Display]\nFrames=60\n",
              .withNul = bytes("[Display]\nZoom=2\0"
                               "50\nFrames=60\n"),
              .hugeHead = "; a settings file grown out of hand\n",
              .hugeTail = "[Display]\nFrames=60\n",
              // A zoom far beyond 32 bits is invalid and gives the fallback.
              .longLine = "[Display]\nZoom=" + QByteArray(kMillion, '7') + "\nFrames=60\n",
              // Latin-1, as an 8-bit editor writes it, and UTF-8 in a comment.
              .nonAscii =
                  "; Gr\xC3\xBC\xC3\x9F"
                  "e\n[Datafile]\nMainTitle=Gr\xFC\xDF"
                  "e\n[Display]\nFrames=60\n"};
    case Kind::Help:
      return {.good = "<html><body><a name=\"100\"></a>Contents</body></html>",
              .withNul = bytes("<html><body><h1><a name=\"100\">Contents</a></h1>A\0B</body></html>"),
              .hugeHead = "<html><body><h1><a name=\"100\">Contents</a></h1><pre>\n",
              .hugeTail = "</pre></body></html>\n",
              .longLine = "<html><body><h1><a name=\"100\">Contents</a></h1><p>" +
                          repeated("word ", kMillion) + "</p></body></html>",
              .nonAscii =
                  "<html><body><h1><a name=\"100\">Gr\xFC\xDF"
                  "e</a></h1></body></html>"};
    default:
      return {};
  }
}

// Test names, in the order of the enums.
// clang-format off
const char* const kKindNames[] = {"Model", "AnimationLoad", "AnimationSave", "SettingsRead", "SettingsWrite",
                                  "PostScript", "Bitmap", "Help"};
const char* const kCaseNames[] = {"Missing", "Empty", "Directory", "Unreadable", "Garbage", "NulByte",
                                  "Huge100MB", "MillionCharacterLine", "NonAscii", "Fifo", "LinkToDevice",
                                  "SparseGiant64GiB", "LinkLoop", "TargetIsDirectory", "ReadOnlyFolder",
                                  "ParentIsFile", "FullDisk", "TargetIsFifo", "LinkToOtherFile", "DanglingLink",
                                  "TargetIsLinkLoop", "EightBitName", "ImageIsDevice", "ImageIsFifo"};
// clang-format on
static_assert(std::size(kKindNames) == std::size_t(Kind::kCount));
static_assert(std::size(kCaseNames) == std::size_t(Case::kCount));

bool needsPermissions(Case c) { return c == Case::Unreadable || c == Case::ReadOnlyFolder; }

// What a run gave, compared with the table by the test.
struct Outcome {
  QString shown;
  long count = -1;
};

// A sparse file: its size on record, no blocks on disk.
void makeSparse(const QString& file, off_t size) {
  const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, size), 0);
  ::close(fd);
}

bool isLink(const QString& file) {
  struct stat info {};
  return ::lstat(QFile::encodeName(file).constData(), &info) == 0 && S_ISLNK(info.st_mode);
}

// The good file a write case must leave as it was.
const QByteArray kGoodAnimation = kAniFlag + kAniRow + kAniRow + kAniRow;
const QByteArray kGoodPostScript = "%!PS-Adobe-3.0\r\n%%Creator: KELMO - kELMO\r\nshowpage\r\n%%EOF\r\n";
const QByteArray kGoodBitmap = QByteArray("BM") + QByteArray(200, '\x01');
const QByteArray kGoodSettings = "[Datafile]\nFilename=Kelmo.dat\n\n[Display]\nZoom=  100\nFrames=50\n";
// Well below every file that a failing write would produce.
constexpr std::size_t kFullDiskLimit = 4096;

// A model whose PostScript page is far beyond the full-disk limit.
QByteArray manyPointModel() {
  QByteArray text;
  for (int i = 0; i < 600; ++i)
    text += QByteArray::number(i % 40 * 10 - 200) + " " + QByteArray::number(i % 23 * 15 - 170) + " " +
            QByteArray::number(i % 17 * 20 - 160) + "\n";
  return text;
}

class BadInput : public KelmoWindowTest, public ::testing::WithParamInterface<Row> {
 protected:
  // Makes the file `name` in the test folder as the reading case says and
  // returns the path to read (the 100 MB file lies elsewhere, written once).
  QString prepareRead(const QString& name, Case c, const Contents& contents) {
    QString file = path(name);
    switch (c) {
      case Case::Missing:
        break;
      case Case::Empty:
        writeFile(name, {});
        break;
      case Case::Directory:
        EXPECT_TRUE(QDir().mkpath(file));
        break;
      case Case::Unreadable:
        writeFile(name, contents.good);
        ::chmod(QFile::encodeName(file).constData(), 0);
        break;
      case Case::Garbage:
        writeFile(name, binaryGarbage(64 << 10));
        break;
      case Case::NulByte:
        writeFile(name, contents.withNul);
        break;
      case Case::Huge:
        return bigFileOnce(QStringLiteral("huge-") + name, contents.hugeHead, kHugeSize, contents.hugeTail);
      case Case::LongLine:
        writeFile(name, contents.longLine);
        break;
      case Case::NonAscii:
        writeFile(name, contents.nonAscii);
        break;
      case Case::Fifo:
        EXPECT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0644), 0);
        break;
      case Case::LinkToDevice:
        EXPECT_EQ(::symlink("/dev/zero", QFile::encodeName(file).constData()), 0);
        break;
      case Case::SparseGiant:
        makeSparse(file, off_t{64} << 30);
        break;
      case Case::LinkLoop:
        EXPECT_EQ(::symlink(QFile::encodeName(name).constData(), QFile::encodeName(file).constData()), 0);
        break;
      default:
        ADD_FAILURE() << "not a reading case";
        break;
    }
    return file;
  }

  // Puts the good file (or the folder in the way) where a write case aims
  // and returns the path to write; `kept` is what must be there afterwards.
  QString prepareWrite(const QString& name, Case c, const QByteArray& good) {
    kept_ = good;
    switch (c) {
      case Case::TargetIsDirectory:
        EXPECT_TRUE(QDir().mkpath(path(name)));
        keptPath_ = path(name);
        targetIsFolder_ = true;
        return keptPath_;
      case Case::ReadOnlyFolder: {
        const QString folder =
            name == QLatin1String("kelmo.ps") ? path(QString()) : path(QStringLiteral("ro"));
        EXPECT_TRUE(QDir().mkpath(folder));
        keptPath_ = QDir(folder).filePath(name);
        writeAbsolute(keptPath_, good);
        readOnly_.emplace(folder, 0555);
        return keptPath_;
      }
      case Case::ParentIsFile:
        keptPath_ = path(QStringLiteral("plain.txt"));
        writeAbsolute(keptPath_, good);
        return QDir(keptPath_).filePath(name);
      case Case::FullDisk:
        keptPath_ = path(name);
        writeAbsolute(keptPath_, good);
        return keptPath_;
      case Case::TargetIsFifo:
        keptPath_ = path(name);
        EXPECT_EQ(::mkfifo(QFile::encodeName(keptPath_).constData(), 0644), 0);
        targetIsSpecial_ = true;
        return keptPath_;
      case Case::SparseGiant:
        keptPath_ = path(name);
        makeSparse(keptPath_, off_t{64} << 30);
        targetIsSpecial_ = true;
        return keptPath_;
      case Case::LinkToOtherFile:
        keptPath_ = path(QStringLiteral("precious.txt"));
        writeAbsolute(keptPath_, good);
        EXPECT_EQ(::symlink("precious.txt", QFile::encodeName(path(name)).constData()), 0);
        return path(name);
      case Case::DanglingLink:
        EXPECT_EQ(::symlink("made-by-link.txt", QFile::encodeName(path(name)).constData()), 0);
        return path(name);
      case Case::TargetIsLinkLoop:
        keptPath_ = path(name);
        EXPECT_EQ(::symlink(QFile::encodeName(name).constData(), QFile::encodeName(keptPath_).constData()),
                  0);
        targetIsSpecial_ = true;
        return keptPath_;
      default:
        ADD_FAILURE() << "not a writing case";
        return {};
    }
  }

  // The file (or folder) a failed write must not have touched.
  void expectKept() {
    readOnly_.reset();
    const QFileInfo info(keptPath_);
    if (targetIsSpecial_) {
      // Not opened: a FIFO would block; the folder comparison checks it.
    } else if (targetIsFolder_) {
      EXPECT_TRUE(info.isDir()) << "the folder in the way was replaced: " << keptPath_.toStdString();
    } else {
      QFile file(keptPath_);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << keptPath_.toStdString();
      EXPECT_EQ(file.readAll(), kept_) << "a failed write changed " << keptPath_.toStdString();
    }
    // No temporary file is left beside it.
    const QStringList names = info.dir().entryList(QDir::Files | QDir::Hidden);
    for (const QString& n : names)
      EXPECT_FALSE(n.startsWith(info.fileName() + QLatin1Char('.'))) << "left behind: " << n.toStdString();
  }

  static void writeAbsolute(const QString& file, const QByteArray& bytes) {
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.toStdString();
    ASSERT_EQ(out.write(bytes), bytes.size());
  }

  QString lastMessage() const {
    const std::vector<QString> texts = host.messageTexts();
    return texts.empty() ? QString() : texts.back();
  }

  Outcome run(const Row& row);
  Outcome runModel(Case c);
  Outcome runAnimationLoad(Case c);
  Outcome runAnimationSave(Case c);
  Outcome runSettingsRead(Case c);
  Outcome runSettingsWrite(Case c);
  Outcome runPostScript(Case c);
  Outcome runBitmap(Case c);
  Outcome runHelp(Case c);

  // The state of every entry of the test folder before the action; a run
  // names in changed_ what the action was meant to change.
  void rememberFolder() { before_ = describeFolder(path(QString())); }

  QString keptPath_;
  QByteArray kept_;
  bool targetIsFolder_ = false;
  bool targetIsSpecial_ = false;  // a FIFO, a sparse giant or a link loop
  std::map<QString, QByteArray> before_;
  QStringList changed_;
  std::optional<FolderMode> readOnly_;
};

Outcome BadInput::run(const Row& row) {
  switch (row.kind) {
    case Kind::Model:
      return runModel(row.input);
    case Kind::AnimationLoad:
      return runAnimationLoad(row.input);
    case Kind::AnimationSave:
      return runAnimationSave(row.input);
    case Kind::SettingsRead:
      return runSettingsRead(row.input);
    case Kind::SettingsWrite:
      return runSettingsWrite(row.input);
    case Kind::PostScript:
      return runPostScript(row.input);
    case Kind::Bitmap:
      return runBitmap(row.input);
    case Kind::Help:
      return runHelp(row.input);
    case Kind::kCount:
      break;
  }
  return {};
}

Outcome BadInput::runModel(Case c) {
  if (c == Case::EightBitName) {
    // Only the file of exactly these bytes holds the model; the UTF-8
    // spelling of the same name holds a bad one.
    const QByteArray name = "Kelm\xF6.dat";
    writeSettings("[Datafile]\nFilename=" + name + "\n");
    const QByteArray folder = QFile::encodeName(path(QString()));
    for (const auto& [bytes, text] :
         {std::pair{name, kSmallModel}, std::pair{QByteArray("Kelm\xC3\xB6.dat"), QByteArray("x")}}) {
      const int fd = ::open((folder + '/' + bytes).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      EXPECT_GE(fd, 0);
      EXPECT_EQ(::write(fd, text.constData(), std::size_t(text.size())), text.size());
      ::close(fd);
    }
  } else {
    const QString file = prepareRead(QStringLiteral("Kelmo.dat"), c, contentsFor(Kind::Model));
    if (c == Case::Huge) writeSettings("[Datafile]\nFilename=" + QFile::encodeName(file) + "\n");
  }
  rememberFolder();
  createWindows();
  EXPECT_LE(host.count(ScriptedHost::Kind::Message), 1);
  Outcome outcome{lastMessage(), long(main().FModelPoints->Count())};

  // Whatever the start gave, the window draws with it.
  const auto messagesBefore = host.messageTexts().size();
  showMain();
  watchFrames();
  main().Register->setCurrentIndex(1);
  EXPECT_EQ(frames.size(), 1u);
  EXPECT_EQ(host.messageTexts().size(), messagesBefore);
  return outcome;
}

Outcome BadInput::runAnimationLoad(Case c) {
  writeModel();
  createWindows();
  const QString file = prepareRead(QStringLiteral("flight.ani"), c, contentsFor(Kind::AnimationLoad));
  rememberFolder();
  host.openAnswers.push_back(file);
  main().btnAnimateFileLoadClick();
  // Every message before the last one is a data set that could not be read.
  const std::vector<QString> texts = host.messageTexts();
  for (std::size_t i = 0; i + 1 < texts.size(); ++i) EXPECT_EQ(texts[i], QString::fromLatin1(kReadError));
  Outcome outcome{lastMessage(), long(WindowAccess::gridRowCount(main()) - 1)};

  if (c == Case::SparseGiant) {
    EXPECT_TRUE(outcome.shown.endsWith(QStringLiteral("cannot be read: it is larger than 1024 MB.")))
        << outcome.shown.toStdString();
  }
  // A loaded table plays through.
  if (main().FAnimationLoaded) {
    watchFrames();
    main().Register->setCurrentIndex(1);
    EXPECT_EQ(long(frames.size()), outcome.count);
  }
  return outcome;
}

Outcome BadInput::runAnimationSave(Case c) {
  writeModel();
  createWindows();
  main().NewAnimation();
  for (int i = 0; i < 200; ++i) main().btnAddLineClick();  // a file of about 14 kB
  EXPECT_FALSE(main().FAnimationSaved);
  const QString target = prepareWrite(QStringLiteral("flight.ani"), c, kGoodAnimation);
  rememberFolder();
  host.saveAnswers.push_back(target);
  if (QFileInfo::exists(target)) host.messageAnswers.push_back(MessageAnswer::Yes);  // overwrite
  bool saved;
  {
    std::optional<FileSizeLimit> limit;
    if (c == Case::FullDisk) limit.emplace(kFullDiskLimit);
    saved = main().SaveAnimationFile();
  }
  EXPECT_FALSE(saved);
  EXPECT_FALSE(main().FAnimationSaved) << "a failed save left the table marked as saved";
  expectKept();
  return {lastMessage(), -1};
}

bool sameExceptTitleAndFrames(const SettingsValues& a, const SettingsValues& b) {
  return a.dataFileName == b.dataFileName && a.dataHelpFile == b.dataHelpFile && a.angleRoll == b.angleRoll &&
         a.anglePitch == b.anglePitch && a.angleYaw == b.angleYaw && a.incrRoll == b.incrRoll &&
         a.incrPitch == b.incrPitch && a.incrYaw == b.incrYaw && a.zoom == b.zoom &&
         a.dimIndex == b.dimIndex && a.perspIndex == b.perspIndex && a.brilleIndex == b.brilleIndex &&
         a.language == b.language && a.reverseRG == b.reverseRG && a.reverseRB == b.reverseRB &&
         a.reversePr == b.reversePr && a.saveOnExit == b.saveOnExit && a.frameDelay == b.frameDelay;
}

Outcome BadInput::runSettingsRead(Case c) {
  const QString file = prepareRead(QStringLiteral("Kelmo.ini"), c, contentsFor(Kind::SettingsRead));
  rememberFolder();
  const SettingsValues defaults = readSettings(IniFile(path(QStringLiteral("none.ini"))), SettingsValues{});
  const SettingsValues values = readSettings(IniFile(file), SettingsValues{});
  EXPECT_TRUE(sameExceptTitleAndFrames(values, defaults));
  return {values.mainTitle, values.frames};
}

Outcome BadInput::runSettingsWrite(Case c) {
  const QString target = prepareWrite(QStringLiteral("Kelmo.ini"), c, kGoodSettings);
  rememberFolder();
  IniFile ini(target);
  bool written;
  QString error;
  {
    std::optional<FileSizeLimit> limit;
    if (c == Case::FullDisk) limit.emplace(kFullDiskLimit);
    written = ini.writeAll({{QStringLiteral("Datafile"), QStringLiteral("MainTitle"), QString(8000, u't')}},
                           &error);
  }
  expectKept();
  if (c == Case::TargetIsLinkLoop) {
    EXPECT_TRUE(isLink(target)) << "the link loop was replaced";
  }
  return {error, written ? 1 : 0};
}

// A write case where the write goes through: a link in the way.
bool writeSucceeds(Case c) {
  return c == Case::LinkToOtherFile || c == Case::DanglingLink || c == Case::TargetIsLinkLoop;
}

Outcome BadInput::runPostScript(Case c) {
  writeModel(manyPointModel());
  createWindows();
  showMain();
  main().PSDateiClick();
  EXPECT_TRUE(main().menus().PSDatei()->isChecked());
  const QString target = prepareWrite(QStringLiteral("kelmo.ps"), c, kGoodPostScript);
  rememberFolder();
  watchFrames();
  {
    std::optional<FileSizeLimit> limit;
    if (c == Case::FullDisk) limit.emplace(kFullDiskLimit);
    main().Register->setCurrentIndex(1);
  }
  EXPECT_EQ(frames.size(), 1u);
  if (!writeSucceeds(c)) {
    EXPECT_EQ(host.count(ScriptedHost::Kind::Message), 1);
    expectKept();
    return {lastMessage(), -1};
  }
  // The link itself gave way to the page; whatever it pointed at is as it was.
  EXPECT_EQ(host.count(ScriptedHost::Kind::Message), 0);
  EXPECT_FALSE(isLink(target));
  EXPECT_TRUE(readFile(QStringLiteral("kelmo.ps")).startsWith("%!PS-Adobe-3.0"));
  changed_ = {QStringLiteral("kelmo.ps")};
  return {lastMessage(), -1};
}

Outcome BadInput::runBitmap(Case c) {
  writeModel();
  createWindows();
  showMain();
  main().Register->setCurrentIndex(1);
  const QString target = prepareWrite(QStringLiteral("picture.bmp"), c, kGoodBitmap);
  rememberFolder();
  host.saveAnswers.push_back(target);
  {
    std::optional<FileSizeLimit> limit;
    if (c == Case::FullDisk) limit.emplace(kFullDiskLimit);
    main().MenueDateiSpeichernClick();
  }
  if (!writeSucceeds(c)) {
    EXPECT_EQ(host.count(ScriptedHost::Kind::Message), 1);
    expectKept();
    return {lastMessage(), -1};
  }
  // The link gave way to the picture; whatever it pointed at is as it was.
  EXPECT_EQ(host.count(ScriptedHost::Kind::Message), 0);
  EXPECT_FALSE(isLink(target));
  EXPECT_TRUE(readFile(QStringLiteral("picture.bmp")).startsWith("BM"));
  changed_ = {QStringLiteral("picture.bmp")};
  return {lastMessage(), -1};
}

Outcome BadInput::runHelp(Case c) {
  const bool picture = c == Case::ImageIsDevice || c == Case::ImageIsFifo;
  const QString file = picture ? path(QStringLiteral("ship.hlp"))
                               : prepareRead(QStringLiteral("ship.hlp"), c, contentsFor(Kind::Help));
  if (picture) {
    // The bad picture named three ways (absolute, through a link in the help
    // folder, a FIFO in the help folder), and a good one beside them.
    writeFile(QStringLiteral("ship.hlp"),
              "<html><body><h1><a name=\"100\">Contents</a></h1><img src=\"/dev/zero\">"
              "<img src=\"zero.png\"><img src=\"fifo.png\"><img src=\"good.png\"></body></html>");
    QImage good(3, 2, QImage::Format_RGB32);
    good.fill(Qt::red);
    EXPECT_TRUE(good.save(path(QStringLiteral("good.png")), "PNG"));
    if (c == Case::ImageIsDevice) {
      EXPECT_EQ(::symlink("/dev/zero", QFile::encodeName(path(QStringLiteral("zero.png"))).constData()), 0);
    } else {
      EXPECT_EQ(::mkfifo(QFile::encodeName(path(QStringLiteral("fifo.png"))).constData(), 0644), 0);
    }
  }
  rememberFolder();
  HelpWindow help;
  help.showTopic(c == Case::Huge ? file : QStringLiteral("ship.hlp"), 100);
  if (c == Case::Huge) {
    EXPECT_TRUE(help.errorText().endsWith(QStringLiteral("is too large to be a help page.")));
  }
  if (help.errorText().isEmpty()) {
    EXPECT_FALSE(help.browser()->toPlainText().isEmpty());
  }
  if (picture) {
    // Laid out as the user sees it (without the mending, this blocks on
    // the FIFO or fills the memory from /dev/zero), then each picture is
    // asked for again: the good one is itself, the bad ones all the same
    // stand-in.
    help.show();
    QApplication::processEvents();
    const auto picture = [&](const char* name) {
      return help.browser()->document()->resource(QTextDocument::ImageResource,
                                                  QUrl(QString::fromLatin1(name)));
    };
    EXPECT_EQ(picture("good.png").value<QImage>().size(), QSize(3, 2));
    const QImage standIn = picture("/dev/zero").value<QImage>();
    EXPECT_FALSE(standIn.isNull());
    EXPECT_NE(standIn.size(), QSize(3, 2));
    EXPECT_EQ(picture("zero.png").value<QImage>(), standIn);
    EXPECT_EQ(picture("fifo.png").value<QImage>(), standIn);
  }
  return {help.errorText(), -1};
}

TEST_P(BadInput, GivesItsMessageOrDefaultAndKeepsTheGoodFile) {
  const Row& row = GetParam();
  if (needsPermissions(row.input) && permissionsIgnored())
    GTEST_SKIP() << "running as root: file permissions do not stop this process";
  const Outcome outcome = run(row);
  if (HasFatalFailure()) return;

  // Nothing else in the folder changed, byte for byte.
  std::map<QString, QByteArray> after = describeFolder(path(QString()));
  std::map<QString, QByteArray> before = before_;
  for (const QString& name : changed_) {
    EXPECT_TRUE(after.count(name)) << name.toStdString() << " is gone";
    before.erase(name);
    after.erase(name);
  }
  EXPECT_EQ(after, before) << "a file of the folder changed";

  const QString expected = QString::fromUtf8(row.expected.shown);
  if (expected.endsWith(QLatin1String("..."))) {
    const QString prefix = expected.chopped(3);
    EXPECT_TRUE(outcome.shown.startsWith(prefix)) << "shown: " << outcome.shown.toStdString();
    EXPECT_GT(outcome.shown.size(), prefix.size() + 2) << "the reason is missing";
  } else {
    EXPECT_EQ(outcome.shown, expected);
  }
  if (row.expected.count >= 0) {
    EXPECT_EQ(outcome.count, row.expected.count);
  }
}

std::string rowName(const ::testing::TestParamInfo<Row>& info) {
  return std::string(kKindNames[int(info.param.kind)]) + "_" + kCaseNames[int(info.param.input)];
}

INSTANTIATE_TEST_SUITE_P(Matrix, BadInput, ::testing::ValuesIn(kMatrix), rowName);

}  // namespace
}  // namespace kelmo::test
