/*
 * Turns a FileProblem into a sentence for the window. English, and a problem with Code::None in
 * any language, goes straight to EnglishText(); otherwise wordsFor() picks a German or Spanish
 * table, reasonText() words the reason, and the problem's code picks the sentence that takes file
 * and reason. The text for unsaved settings wraps that finished sentence in one more. The only
 * shared state is the two constant tables.
 */
#include "settings/FileProblemText.h"

namespace kelmo {
namespace {

using Code = FileProblem::Code;
using Reason = FileProblem::Reason;

// One language's words: the sentences take the file (%1) and the reason (%2).
struct FileWords {
  QString couldNotWrite, cannotWritePostScript, cannotSavePicture;
  // Reasons are fragments set after the colon of a sentence, so they carry no capital or full stop
  // of their own.
  QString unknown, folderInTheWay, notRegularFile, notOpen, noFolder, invalidName;
  QString oldFileUnreadable;  // %1: why it could not be read
  QString noPicture, noPageBegun;
  QString settingsNotSaved;  // %1: the sentence of the failure
};

// Anything but Spanish gets the German table, English too, so callers must deal with English
// first. The tables are static, built on the first call, and the returned reference stays valid
// afterwards.
const FileWords& wordsFor(Language language) {
  static const FileWords deutsch{
      .couldNotWrite = QStringLiteral("\u201e%1\u201c konnte nicht geschrieben werden: %2."),
      .cannotWritePostScript =
          QStringLiteral("Die PostScript-Datei \u201e%1\u201c kann nicht geschrieben werden: %2"),
      .cannotSavePicture = QStringLiteral("Das Bild \u201e%1\u201c kann nicht gespeichert werden: %2."),
      .unknown = QStringLiteral("unbekannter Fehler"),
      .folderInTheWay = QStringLiteral("ein Ordner dieses Namens ist im Weg"),
      .notRegularFile = QStringLiteral("es ist keine gew\u00f6hnliche Datei"),
      .notOpen = QStringLiteral("die Datei ist nicht offen"),
      .noFolder = QStringLiteral("ihr Ordner kann nicht angelegt werden"),
      .invalidName = QStringLiteral("ein Abschnitts- oder Schl\u00fcsselname ist ung\u00fcltig"),
      .oldFileUnreadable = QStringLiteral("die vorhandene Datei konnte nicht gelesen werden (%1)"),
      .noPicture = QStringLiteral("es gibt noch kein Bild"),
      .noPageBegun = QStringLiteral("keine Seite begonnen"),
      .settingsNotSaved = QStringLiteral("Die Einstellungen wurden nicht gespeichert. %1"),
  };
  static const FileWords spanish{
      .couldNotWrite = QStringLiteral("No se pudo escribir \u00ab%1\u00bb: %2."),
      .cannotWritePostScript =
          QStringLiteral("No se puede escribir el archivo PostScript \u00ab%1\u00bb: %2"),
      .cannotSavePicture = QStringLiteral("No se puede guardar la imagen \u00ab%1\u00bb: %2."),
      .unknown = QStringLiteral("error desconocido"),
      .folderInTheWay = QStringLiteral("una carpeta con ese nombre lo impide"),
      .notRegularFile = QStringLiteral("no es un archivo normal"),
      .notOpen = QStringLiteral("el archivo no est\u00e1 abierto"),
      .noFolder = QStringLiteral("no se puede crear su carpeta"),
      .invalidName = QStringLiteral("un nombre de secci\u00f3n o de clave no es v\u00e1lido"),
      .oldFileUnreadable = QStringLiteral("no se pudo leer el archivo existente (%1)"),
      .noPicture = QStringLiteral("todav\u00eda no hay ninguna imagen"),
      .noPageBegun = QStringLiteral("no se ha empezado ninguna p\u00e1gina"),
      .settingsNotSaved = QStringLiteral("No se guard\u00f3 la configuraci\u00f3n. %1"),
  };
  return language == Language::Spanish ? spanish : deutsch;
}

QString reasonText(const FileProblem& p, const FileWords& w) {
  const QString detail = QString::fromStdString(p.detail);
  switch (p.reason) {
    case Reason::Unknown:
      break;
    // With an empty detail there are no system words to show, so this falls through to the unknown
    // error. The words shown are not translated here.
    case Reason::System:
      // The system's own words, as englishReason() gives them.
      if (!p.detail.empty()) return QString::fromStdString(englishReason(p));
      break;
    case Reason::FolderInTheWay:
      return w.folderInTheWay;
    case Reason::NotRegularFile:
      return w.notRegularFile;
    case Reason::NotOpen:
      return w.notOpen;
    case Reason::NoFolder:
      return w.noFolder;
    case Reason::InvalidName:
      return w.invalidName;
    case Reason::OldFileUnreadable:
      return w.oldFileUnreadable.arg(detail);
    case Reason::NoPicture:
      return w.noPicture;
    case Reason::NoPageBegun:
      return w.noPageBegun;
  }
  // Reached by Unknown, by System without detail and by a value outside the enumeration.
  return w.unknown;
}

}  // namespace

QString fileProblemText(const FileProblem& p, Language language) {
  if (language == Language::English || p.code == Code::None) return QString::fromStdString(EnglishText(p));
  const FileWords& w = wordsFor(language);
  const QString path = QString::fromStdString(p.path);
  QString reason = reasonText(p, w);
  switch (p.code) {
    case Code::None:
      break;
    case Code::CouldNotWrite:
      // Both texts go into one arg() call, which fills the markers in a single pass. With chained
      // calls a file named "a%2.png" would have its own "%2" replaced by the reason.
      return w.couldNotWrite.arg(path, reason);
    case Code::CannotWritePostScript:
      return w.cannotWritePostScript.arg(path, reason);
    case Code::CannotSavePicture:
      return w.cannotSavePicture.arg(path, reason);
  }
  // A code without a sentence here still yields its reason, but without the file's name.
  return reason;
}

// The opening words are added whatever the code is, even Code::None, so call this only after a
// write has failed.
QString settingsNotSavedText(const FileProblem& p, Language language) {
  const QString sentence = fileProblemText(p, language);
  if (language == Language::English) return QStringLiteral("The settings were not saved. %1").arg(sentence);
  return wordsFor(language).settingsNotSaved.arg(sentence);
}

}  // namespace kelmo
