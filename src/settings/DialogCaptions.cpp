/*
 * Supplies the wording of the export, eye angle and model dialogs, with their questions, progress
 * lines and error messages, in English, German and Spanish. dialogCaptionsFor is the way in from
 * outside; it picks one of three functions in the unnamed namespace, each of which owns one
 * constant table, builds it on its first call and then hands out the same object. The tables fill
 * the same fields in the same order, so a caller can use a field without knowing the language.
 * What ties them together is the numbered marks: %1, %2 and %3 must mean the same value in each
 * language.
 */
#include "settings/DialogCaptions.h"

// German quotes a name as „name“, Spanish as «name»; the English sentences
// are the ones the command line prints.

namespace kelmo {
namespace {

// The marks have the form that QString::arg fills: each call replaces the lowest number left,
// everywhere it stands. So sizeOutside shows four marks but takes three values: 0, 50 and 4000
// give "The size 0x50 is not between 1x1 and 4000x4000." Likewise animationTooMany shows %1 twice
// for one value. Chained arg calls also find marks inside text already filled in: with a file
// named a%2.png, cannotWrite would get the reason inside the name as well. One arg call that takes
// both strings replaces them together and avoids this.
const DialogCaptions& englishDialogs() {
  // The initialisers are designated, so standard C++ wants them in the order in which
  // DialogCaptions declares its fields. A field left out still compiles and keeps its default
  // value, so a new caption has to be added by hand here and in the German and Spanish lists.
  // Where a text spans several literals, the compiler joins them without a gap: the space that
  // ends "GIF animation " in animationFilter is what parts the name from "(*.gif)". Keep such
  // spaces when a text is wrapped anew.
  static const DialogCaptions captions{
      .exportPictureTitle = QStringLiteral("Export Picture"),
      .exportAnimationTitle = QStringLiteral("Export Animation"),
      .fileLabel = QStringLiteral("&File:"),
      .filePatternLabel = QStringLiteral("&File or pattern:"),
      .browseButton = QStringLiteral("&Browse..."),
      .kindLabel = QStringLiteral("&Kind:"),
      .sizeLabel = QStringLiteral("&Size (pixels):"),
      .framesPerSecondLabel = QStringLiteral("F&rames per second:"),
      .framePatternHint = QStringLiteral("Numbered pictures: {frame} in the name is the frame number,\n"
                                         "{frame:4} the number with four digits."),
      .kindPng = QStringLiteral("PNG picture"),
      .kindSvg = QStringLiteral("SVG drawing"),
      .kindPdf = QStringLiteral("PDF document"),
      .kindFrames = QStringLiteral("Numbered PNG pictures"),
      .kindMp4 = QStringLiteral("MP4 video (H.264)"),
      .kindWebm = QStringLiteral("WebM video (VP9)"),
      .kindGif = QStringLiteral("GIF animation"),
      .pictureFilter =
          QStringLiteral("PNG picture (*.png)|*.png|SVG drawing (*.svg)|*.svg|PDF document (*.pdf)|*.pdf"),
      .animationFilter = QStringLiteral("MP4 video (*.mp4)|*.mp4|WebM video (*.webm)|*.webm|GIF animation "
                                        "(*.gif)|*.gif|Numbered PNG pictures (*.png)|*.png"),
      .okButton = QStringLiteral("OK"),
      .cancelButton = QStringLiteral("Cancel"),
      .frameOf = QStringLiteral("Frame %1 of %2"),
      .frameOfTimeLeft = QStringLiteral("Frame %1 of %2, about %3 left"),
      .chooseAnimationFirst = QStringLiteral(
          "Choose an animation on the Adjustments page first: by increments or from an animation file."),
      .stereoFormatLabel = QStringLiteral("S&tereo format:"),
      .formatAsView = QStringLiteral("As the view shows"),
      .eyeAngleTitle = QStringLiteral("Eye Angle"),
      .eyeAngleLabel = QStringLiteral("&Degrees between the eyes (0 to 10):"),
      .noFrames = QStringLiteral("The animation has no frames."),
      .rangeOutside = QStringLiteral("The frame range %1-%2 lies outside the animation's frames 1-%3."),
      .sizeOutside = QStringLiteral("The size %1x%2 is not between 1x1 and %3x%3."),
      .frameRateOutside = QStringLiteral("The frame rate %1 is not between 1 and %2."),
      .patternUnclosed = QStringLiteral("The frame pattern \"%1\" has no closing brace after {frame."),
      .patternDigits = QStringLiteral(
          "The frame pattern \"%1\" needs {frame}, {frame:N}, {frame:0N}, %2 or %3 with N from 1 to 9."),
      .patternInFolder = QStringLiteral(
          "The frame pattern \"%1\" has the frame number in a folder name; it belongs in the file name."),
      .patternTwice = QStringLiteral("The frame pattern \"%1\" has more than one frame number."),
      .patternExtension =
          QStringLiteral("The frame pattern \"%1\" needs the extension .png, .bmp, .svg, .pdf or .ps."),
      .neitherPatternNorVideo = QStringLiteral(
          "\"%1\" is neither a frame pattern with {frame}, {frame:N} or %2 nor a .mp4, .webm or .gif "
          "file."),
      .cannotWrite = QStringLiteral("Cannot write \"%1\": %2."),
      .couldNotWrite = QStringLiteral("Could not write \"%1\": %2."),
      .exportCancelled = QStringLiteral("The export to \"%1\" was cancelled; nothing was written."),
      .replaceQuestion = QStringLiteral("\"%1\" already exists. Replace it?"),
      .pictureWritten = QStringLiteral("The picture was written to \"%1\"."),
      .animationWritten = QStringLiteral("The animation was written to \"%1\"."),
      .writingPicture = QStringLiteral("Writing \"%1\"..."),
      .folderMissing = QStringLiteral("the folder \"%1\" does not exist"),
      .notAFolder = QStringLiteral("\"%1\" is not a folder"),
      .folderNotWritable = QStringLiteral("the folder \"%1\" is not writable"),
      .isFolder = QStringLiteral("it is a folder"),
      .cannotEncode = QStringLiteral("the picture cannot be encoded"),
      .videoNeedsEvenSize = QStringLiteral("MP4 and WebM videos need an even width and height"),
      .videoTooSmall = QStringLiteral("the size or frame rate is too small"),
      .noEncoder = QStringLiteral("this FFmpeg has no %1 encoder"),
      .nothingMoreWritten = QStringLiteral("nothing more could be written"),
      .vectorsCannotInterleave = QStringLiteral(
          "the %1 format weaves the two pictures pixel by pixel, which SVG and PDF cannot hold; write PNG "
          "or BMP"),
      .openModelTitle = QStringLiteral("Open Model"),
      .allModelFiles = QStringLiteral("Model files"),
      .ownModelFormat = QStringLiteral("Kelmo model"),
      .readingModel = QStringLiteral("Reading \"%1\"..."),
      .cannotOpen = QStringLiteral("Cannot open \"%1\": %2."),
      .notRegularFile = QStringLiteral("it is not a regular file"),
      .cannotRead = QStringLiteral("Cannot read \"%1\"."),
      .invalidNumber = QStringLiteral("Invalid numeric input in \"%1\", line %2: \"%3\"."),
      .nothingToDraw = QStringLiteral("\"%1\" holds no polygons or lines to draw."),
      .notAMesh = QStringLiteral("Cannot read \"%1\" as a mesh: it is damaged, cut short or in a form of its "
                                 "format that the mesh reader does not know."),
      .notAMeshBecause =
          QStringLiteral("Cannot read \"%1\" as a mesh: it is damaged, cut short or in a form of "
                         "its format that the mesh reader does not know (the reader says: %2)."),
      .notAModelFormat =
          QStringLiteral("\"%1\" is not a model format Kelmo reads: it opens its own models (.dat) "
                         "and mesh files such as .obj, .stl, .ply, .gltf or .fbx."),
      .leftOutBadIndex =
          QStringLiteral("Faces of \"%1\" left out: %2, because they name vertices the file does not have."),
      .leftOutDropped =
          QStringLiteral("Faces of \"%1\" left out: %2 of %3, because the mesh reader did not read them."),
      .leftOutStrips =
          QStringLiteral("The triangle strips in \"%1\" are drawn only in part: the mesh reader reads "
                         "only some of their triangles."),
      .notEnoughMemory = QStringLiteral("Not enough memory to load \"%1\"."),
      .meshReaderCrashed = QStringLiteral("Reading \"%1\" as a mesh failed: the mesh reader ended (%2)."),
      .meshReaderTimedOut = QStringLiteral("Reading \"%1\" as a mesh was stopped after %2 seconds."),
      .meshReaderMissing = QStringLiteral("Cannot start the mesh reader for \"%1\": %2."),
      .dataFileNotFound = QStringLiteral("Data file not found."),
      .animationNotFound = QStringLiteral("File not found."),
      .animationCannotRead = QStringLiteral("The animation file \"%1\" cannot be read: %2."),
      .animationBadDataSet = QStringLiteral("Error reading data from animation file!"),
      .animationTooMany =
          QStringLiteral("Animation file holds more than %1 data sets; only the first %1 were read."),
      .animationTooFew = QStringLiteral("Animation file contains too few valid data sets!"),
      .animationNotSaved = QStringLiteral("Current animation is not saved. Save before proceding?"),
      .animationFileExists = QStringLiteral("Filename already exists. Overwrite?"),
      .largerThanMegabytes = QStringLiteral("it is larger than %1 MB"),
      .largerThanBytes = QStringLiteral("it is larger than %1 bytes"),
      .notEnoughMemoryToRead = QStringLiteral("there is not enough memory to read it"),
  };
  // The entries that start in lower case and have no full stop, such as isFolder or
  // largerThanMegabytes, are reasons, worded to stand after the colon of a whole sentence that
  // brings the full stop itself. With "a.png" and isFolder, cannotWrite reads: Cannot write
  // "a.png": it is a folder. A capital or a full stop added to a reason would show up in the
  // middle or doubled at the end. A reason with a mark of its own needs that mark filled before it
  // goes into the sentence: largerThanMegabytes with 64 first becomes "it is larger than 64 MB".
  return captions;
}

const DialogCaptions& germanDialogs() {
  // An & marks the next letter as the shortcut key in Qt labels and buttons, so letters must
  // differ among controls shown together. The export captions use D, W, T, G, B and E here;
  // fileLabel and filePatternLabel share D as two wordings of the file field. eyeAngleLabel uses G
  // again, like sizeLabel, but belongs to the eye angle texts. The two filters alternate a
  // description and a file mask, split by "|": pictureFilter falls into six parts, that is three
  // pairs. The pairs stand in the same order in the three languages, so a position in the list
  // means the same kind of file in each.
  static const DialogCaptions captions{
      .exportPictureTitle = QStringLiteral("Bild exportieren"),
      .exportAnimationTitle = QStringLiteral("Animation exportieren"),
      .fileLabel = QStringLiteral("&Datei:"),
      .filePatternLabel = QStringLiteral("&Datei oder Muster:"),
      .browseButton = QStringLiteral("Aus&w\u00e4hlen..."),
      .kindLabel = QStringLiteral("&Typ:"),
      .sizeLabel = QStringLiteral("&Gr\u00f6\u00dfe (Pixel):"),
      .framesPerSecondLabel = QStringLiteral("&Bilder pro Sekunde:"),
      .framePatternHint =
          QStringLiteral("Nummerierte Bilder: {frame} im Namen steht f\u00fcr die Bildnummer,\n"
                         "{frame:4} f\u00fcr die Nummer mit vier Ziffern."),
      .kindPng = QStringLiteral("PNG-Bild"),
      .kindSvg = QStringLiteral("SVG-Zeichnung"),
      .kindPdf = QStringLiteral("PDF-Dokument"),
      .kindFrames = QStringLiteral("Nummerierte PNG-Bilder"),
      .kindMp4 = QStringLiteral("MP4-Video (H.264)"),
      .kindWebm = QStringLiteral("WebM-Video (VP9)"),
      .kindGif = QStringLiteral("GIF-Animation"),
      .pictureFilter =
          QStringLiteral("PNG-Bild (*.png)|*.png|SVG-Zeichnung (*.svg)|*.svg|PDF-Dokument (*.pdf)|*.pdf"),
      .animationFilter = QStringLiteral("MP4-Video (*.mp4)|*.mp4|WebM-Video (*.webm)|*.webm|GIF-Animation "
                                        "(*.gif)|*.gif|Nummerierte PNG-Bilder (*.png)|*.png"),
      .okButton = QStringLiteral("OK"),
      .cancelButton = QStringLiteral("Abbrechen"),
      .frameOf = QStringLiteral("Bild %1 von %2"),
      .frameOfTimeLeft = QStringLiteral("Bild %1 von %2, noch etwa %3"),
      .chooseAnimationFirst =
          QStringLiteral("W\u00e4hlen Sie zuerst auf der Einstellungsseite eine Animation: "
                         "durch Inkrementieren oder aus einer Animationsdatei."),
      .stereoFormatLabel = QStringLiteral("St&ereoformat:"),
      .formatAsView = QStringLiteral("Wie die Ansicht zeigt"),
      .eyeAngleTitle = QStringLiteral("Augenwinkel"),
      .eyeAngleLabel = QStringLiteral("&Grad zwischen den Augen (0 bis 10):"),
      .noFrames = QStringLiteral("Die Animation hat keine Bilder."),
      .rangeOutside =
          QStringLiteral("Der Bildbereich %1-%2 liegt au\u00dferhalb der Bilder 1-%3 der Animation."),
      .sizeOutside = QStringLiteral("Die Gr\u00f6\u00dfe %1x%2 liegt nicht zwischen 1x1 und %3x%3."),
      .frameRateOutside = QStringLiteral("Die Bildrate %1 liegt nicht zwischen 1 und %2."),
      .patternUnclosed =
          QStringLiteral("Im Bildmuster \u201e%1\u201c fehlt nach {frame die schlie\u00dfende Klammer."),
      .patternDigits = QStringLiteral("Das Bildmuster \u201e%1\u201c braucht {frame}, {frame:N}, {frame:0N}, "
                                      "%2 oder %3 mit N von 1 bis 9."),
      .patternInFolder = QStringLiteral("Das Bildmuster \u201e%1\u201c hat die Bildnummer in einem "
                                        "Ordnernamen; sie geh\u00f6rt in den Dateinamen."),
      .patternTwice = QStringLiteral("Das Bildmuster \u201e%1\u201c enth\u00e4lt mehr als eine Bildnummer."),
      .patternExtension =
          QStringLiteral("Das Bildmuster \u201e%1\u201c braucht die Endung .png, .bmp, .svg, .pdf oder .ps."),
      .neitherPatternNorVideo = QStringLiteral("\u201e%1\u201c ist weder ein Bildmuster mit {frame}, "
                                               "{frame:N} oder %2 noch eine .mp4-, .webm- oder "
                                               ".gif-Datei."),
      .cannotWrite = QStringLiteral("\u201e%1\u201c kann nicht geschrieben werden: %2."),
      .couldNotWrite = QStringLiteral("\u201e%1\u201c konnte nicht geschrieben werden: %2."),
      .exportCancelled =
          QStringLiteral("Der Export nach \u201e%1\u201c wurde abgebrochen; es wurde nichts geschrieben."),
      .replaceQuestion = QStringLiteral("\u201e%1\u201c existiert bereits. Ersetzen?"),
      .pictureWritten = QStringLiteral("Das Bild wurde nach \u201e%1\u201c geschrieben."),
      .animationWritten = QStringLiteral("Die Animation wurde nach \u201e%1\u201c geschrieben."),
      .writingPicture = QStringLiteral("\u201e%1\u201c wird geschrieben..."),
      .folderMissing = QStringLiteral("der Ordner \u201e%1\u201c existiert nicht"),
      .notAFolder = QStringLiteral("\u201e%1\u201c ist kein Ordner"),
      .folderNotWritable = QStringLiteral("in den Ordner \u201e%1\u201c darf nicht geschrieben werden"),
      .isFolder = QStringLiteral("es ist ein Ordner"),
      .cannotEncode = QStringLiteral("das Bild kann nicht kodiert werden"),
      .videoNeedsEvenSize = QStringLiteral("MP4- und WebM-Videos brauchen eine gerade Breite und H\u00f6he"),
      .videoTooSmall = QStringLiteral("Gr\u00f6\u00dfe oder Bildrate sind zu klein"),
      .noEncoder = QStringLiteral("diesem FFmpeg fehlt der Kodierer f\u00fcr %1"),
      .nothingMoreWritten = QStringLiteral("es konnte nichts mehr geschrieben werden"),
      .vectorsCannotInterleave = QStringLiteral(
          "das Format %1 verwebt die beiden Bilder Pixel f\u00fcr Pixel, was SVG und PDF nicht fassen; "
          "schreiben Sie PNG oder BMP"),
      .openModelTitle = QStringLiteral("Modell \u00f6ffnen"),
      .allModelFiles = QStringLiteral("Modelldateien"),
      .ownModelFormat = QStringLiteral("Kelmo-Modell"),
      .readingModel = QStringLiteral("\u201e%1\u201c wird gelesen..."),
      .cannotOpen = QStringLiteral("\u201e%1\u201c kann nicht ge\u00f6ffnet werden: %2."),
      .notRegularFile = QStringLiteral("es ist keine normale Datei"),
      .cannotRead = QStringLiteral("\u201e%1\u201c kann nicht gelesen werden."),
      .invalidNumber = QStringLiteral("Ung\u00fcltige Zahl in \u201e%1\u201c, Zeile %2: \u201e%3\u201c."),
      .nothingToDraw = QStringLiteral("\u201e%1\u201c enth\u00e4lt keine Polygone oder Linien zum Zeichnen."),
      .notAMesh = QStringLiteral(
          "\u201e%1\u201c kann nicht als Netz gelesen werden: die Datei ist besch\u00e4digt, "
          "unvollst\u00e4ndig oder in einer Form ihres Formats, die der Netzleser nicht kennt."),
      .notAMeshBecause = QStringLiteral(
          "\u201e%1\u201c kann nicht als Netz gelesen werden: die Datei ist besch\u00e4digt, "
          "unvollst\u00e4ndig "
          "oder in einer Form ihres Formats, die der Netzleser nicht kennt (der Leser meldet: %2)."),
      .notAModelFormat = QStringLiteral("\u201e%1\u201c ist in keinem Modellformat, das Kelmo liest: Kelmo "
                                        "\u00f6ffnet eigene Modelle (.dat) "
                                        "und Netzdateien wie .obj, .stl, .ply, .gltf oder .fbx."),
      .leftOutBadIndex = QStringLiteral("Weggelassene Fl\u00e4chen von \u201e%1\u201c: %2, weil sie Punkte "
                                        "nennen, die die Datei nicht hat."),
      .leftOutDropped = QStringLiteral("Weggelassene Fl\u00e4chen von \u201e%1\u201c: %2 von %3, weil der "
                                       "Netzleser sie nicht gelesen hat."),
      .leftOutStrips =
          QStringLiteral("Die Dreiecksstreifen in \u201e%1\u201c sind nur zum Teil gezeichnet: der "
                         "Netzleser liest nur einige ihrer Dreiecke."),
      .notEnoughMemory = QStringLiteral("Nicht genug Speicher, um \u201e%1\u201c zu laden."),
      .meshReaderCrashed =
          QStringLiteral("\u201e%1\u201c konnte nicht als Netz gelesen werden: der Netzleser endete (%2)."),
      .meshReaderTimedOut =
          QStringLiteral("Das Lesen von \u201e%1\u201c als Netz wurde nach %2 Sekunden abgebrochen."),
      .meshReaderMissing = QStringLiteral("Der Netzleser f\u00fcr \u201e%1\u201c kann nicht starten: %2."),
      .dataFileNotFound = QStringLiteral("Datendatei nicht gefunden."),
      .animationNotFound = QStringLiteral("Datei nicht gefunden."),
      .animationCannotRead =
          QStringLiteral("Die Animationsdatei \u201e%1\u201c kann nicht gelesen werden: %2."),
      .animationBadDataSet = QStringLiteral("Fehler beim Lesen der Daten aus der Animationsdatei!"),
      .animationTooMany = QStringLiteral(
          "Die Animationsdatei enth\u00e4lt mehr als %1 Datens\u00e4tze; nur die ersten %1 wurden gelesen."),
      .animationTooFew =
          QStringLiteral("Die Animationsdatei enth\u00e4lt zu wenige g\u00fcltige Datens\u00e4tze!"),
      .animationNotSaved =
          QStringLiteral("Die aktuelle Animation ist nicht gespeichert. Vor dem Fortfahren speichern?"),
      .animationFileExists = QStringLiteral("Die Datei gibt es schon. \u00dcberschreiben?"),
      .largerThanMegabytes = QStringLiteral("sie ist gr\u00f6\u00dfer als %1 MB"),
      .largerThanBytes = QStringLiteral("sie ist gr\u00f6\u00dfer als %1 Byte"),
      .notEnoughMemoryToRead = QStringLiteral("es ist nicht genug Speicher frei, um sie zu lesen"),
  };
  // Reasons have to agree with the sentence they complete. "sie ist größer als %1 MB" and "um sie
  // zu lesen" refer to a feminine noun, which fits "Die Animationsdatei" in animationCannotRead;
  // with 64 it ends "... kann nicht gelesen werden: sie ist größer als 64 MB." Check the pronoun
  // before a reason is used after a sentence about something else, such as a model (das Modell).
  // The units are part of the text too: largerThanMegabytes expects a number of megabytes,
  // largerThanBytes one of bytes and meshReaderTimedOut one of seconds, whereas %3 in
  // frameOfTimeLeft must bring its own unit.
  return captions;
}

// The shortcut letters are chosen anew for this language, not carried over: the export captions
// use F, E, T, M, S and O. Since F serves the file field and T the kind, the size is "Ta&maño",
// the frame rate "Fotogramas por &segundo" and the stereo format "F&ormato estéreo". Spanish also
// keeps two words apart that are both "Bild" in German: "imagen" is a picture and "fotograma" a
// frame of an animation. Numbered PNG files are the exception and are called "imágenes" in
// kindFrames, both filters' wording and the hint, just as English calls them pictures there.
const DialogCaptions& spanishDialogs() {
  // Some limits are marks and some are fixed words. The largest size and frame rate come in as
  // values, but the lower bound 1, the eye angle's "0 a 10", the digits "1 a 9" and the lists of
  // file extensions are spelled out, so a change to one of them needs an edit in each language.
  // cannotWrite and couldNotWrite differ in tense, "No se puede" against "No se pudo", and the
  // other two languages keep that difference. In notAMeshBecause the text for %2 is the mesh
  // reader's own message; it is inserted as it comes, so it need not be in Spanish.
  static const DialogCaptions captions{
      .exportPictureTitle = QStringLiteral("Exportar imagen"),
      .exportAnimationTitle = QStringLiteral("Exportar animaci\u00f3n"),
      .fileLabel = QStringLiteral("&Fichero:"),
      .filePatternLabel = QStringLiteral("&Fichero o patr\u00f3n:"),
      .browseButton = QStringLiteral("&Examinar..."),
      .kindLabel = QStringLiteral("&Tipo:"),
      .sizeLabel = QStringLiteral("Ta&ma\u00f1o (p\u00edxeles):"),
      .framesPerSecondLabel = QStringLiteral("Fotogramas por &segundo:"),
      .framePatternHint =
          QStringLiteral("Im\u00e1genes numeradas: {frame} en el nombre es el n\u00famero de fotograma,\n"
                         "{frame:4} el n\u00famero con cuatro cifras."),
      .kindPng = QStringLiteral("Imagen PNG"),
      .kindSvg = QStringLiteral("Dibujo SVG"),
      .kindPdf = QStringLiteral("Documento PDF"),
      .kindFrames = QStringLiteral("Im\u00e1genes PNG numeradas"),
      .kindMp4 = QStringLiteral("V\u00eddeo MP4 (H.264)"),
      .kindWebm = QStringLiteral("V\u00eddeo WebM (VP9)"),
      .kindGif = QStringLiteral("Animaci\u00f3n GIF"),
      .pictureFilter =
          QStringLiteral("Imagen PNG (*.png)|*.png|Dibujo SVG (*.svg)|*.svg|Documento PDF (*.pdf)|*.pdf"),
      .animationFilter =
          QStringLiteral("V\u00eddeo MP4 (*.mp4)|*.mp4|V\u00eddeo WebM (*.webm)|*.webm|Animaci\u00f3n GIF "
                         "(*.gif)|*.gif|Im\u00e1genes PNG numeradas (*.png)|*.png"),
      .okButton = QStringLiteral("Aceptar"),
      .cancelButton = QStringLiteral("Cancelar"),
      .frameOf = QStringLiteral("Fotograma %1 de %2"),
      .frameOfTimeLeft = QStringLiteral("Fotograma %1 de %2, quedan unos %3"),
      .chooseAnimationFirst =
          QStringLiteral("Elija primero una animaci\u00f3n en la p\u00e1gina de ajustes: por incrementos o "
                         "desde un fichero de animaci\u00f3n."),
      .stereoFormatLabel = QStringLiteral("F&ormato est\u00e9reo:"),
      .formatAsView = QStringLiteral("Como muestra la vista"),
      .eyeAngleTitle = QStringLiteral("\u00c1ngulo de los ojos"),
      .eyeAngleLabel = QStringLiteral("&Grados entre los ojos (0 a 10):"),
      .noFrames = QStringLiteral("La animaci\u00f3n no tiene fotogramas."),
      .rangeOutside = QStringLiteral(
          "El intervalo de fotogramas %1-%2 queda fuera de los fotogramas 1-%3 de la animaci\u00f3n."),
      .sizeOutside = QStringLiteral("El tama\u00f1o %1x%2 no est\u00e1 entre 1x1 y %3x%3."),
      .frameRateOutside = QStringLiteral("La velocidad de fotogramas %1 no est\u00e1 entre 1 y %2."),
      .patternUnclosed = QStringLiteral(
          "Al patr\u00f3n de fotogramas \u00ab%1\u00bb le falta la llave de cierre tras {frame."),
      .patternDigits = QStringLiteral("El patr\u00f3n de fotogramas \u00ab%1\u00bb necesita {frame}, "
                                      "{frame:N}, {frame:0N}, %2 o %3 con N de 1 a 9."),
      .patternInFolder =
          QStringLiteral("El patr\u00f3n de fotogramas \u00ab%1\u00bb tiene el n\u00famero de fotograma en "
                         "el nombre de una carpeta; debe ir en el nombre del fichero."),
      .patternTwice = QStringLiteral(
          "El patr\u00f3n de fotogramas \u00ab%1\u00bb tiene m\u00e1s de un n\u00famero de fotograma."),
      .patternExtension = QStringLiteral("El patr\u00f3n de fotogramas \u00ab%1\u00bb necesita la "
                                         "extensi\u00f3n .png, .bmp, .svg, .pdf o .ps."),
      .neitherPatternNorVideo = QStringLiteral(
          "\u00ab%1\u00bb no es ni un patr\u00f3n de fotogramas con {frame}, {frame:N} o %2 ni un "
          "fichero .mp4, .webm o .gif."),
      .cannotWrite = QStringLiteral("No se puede escribir \u00ab%1\u00bb: %2."),
      .couldNotWrite = QStringLiteral("No se pudo escribir \u00ab%1\u00bb: %2."),
      .exportCancelled =
          QStringLiteral("Se cancel\u00f3 la exportaci\u00f3n a \u00ab%1\u00bb; no se escribi\u00f3 nada."),
      .replaceQuestion = QStringLiteral("\u00ab%1\u00bb ya existe. \u00bfReemplazarlo?"),
      .pictureWritten = QStringLiteral("La imagen se escribi\u00f3 en \u00ab%1\u00bb."),
      .animationWritten = QStringLiteral("La animaci\u00f3n se escribi\u00f3 en \u00ab%1\u00bb."),
      .writingPicture = QStringLiteral("Escribiendo \u00ab%1\u00bb..."),
      .folderMissing = QStringLiteral("la carpeta \u00ab%1\u00bb no existe"),
      .notAFolder = QStringLiteral("\u00ab%1\u00bb no es una carpeta"),
      .folderNotWritable = QStringLiteral("no se puede escribir en la carpeta \u00ab%1\u00bb"),
      .isFolder = QStringLiteral("es una carpeta"),
      .cannotEncode = QStringLiteral("no se puede codificar la imagen"),
      .videoNeedsEvenSize =
          QStringLiteral("los v\u00eddeos MP4 y WebM necesitan una anchura y una altura pares"),
      .videoTooSmall =
          QStringLiteral("el tama\u00f1o o la velocidad de fotogramas es demasiado peque\u00f1o"),
      .noEncoder = QStringLiteral("este FFmpeg no tiene codificador para %1"),
      .nothingMoreWritten = QStringLiteral("no se pudo escribir nada m\u00e1s"),
      .vectorsCannotInterleave = QStringLiteral(
          "el formato %1 entrelaza las dos im\u00e1genes p\u00edxel a p\u00edxel, lo que SVG y PDF no "
          "pueden contener; escriba PNG o BMP"),
      .openModelTitle = QStringLiteral("Abrir modelo"),
      .allModelFiles = QStringLiteral("Ficheros de modelo"),
      .ownModelFormat = QStringLiteral("Modelo de Kelmo"),
      .readingModel = QStringLiteral("Leyendo \u00ab%1\u00bb..."),
      .cannotOpen = QStringLiteral("No se puede abrir \u00ab%1\u00bb: %2."),
      .notRegularFile = QStringLiteral("no es un fichero normal"),
      .cannotRead = QStringLiteral("No se puede leer \u00ab%1\u00bb."),
      .invalidNumber = QStringLiteral(
          "Entrada num\u00e9rica no v\u00e1lida en \u00ab%1\u00bb, l\u00ednea %2: \u00ab%3\u00bb."),
      .nothingToDraw =
          QStringLiteral("\u00ab%1\u00bb no contiene pol\u00edgonos ni l\u00edneas que dibujar."),
      .notAMesh =
          QStringLiteral("No se puede leer \u00ab%1\u00bb como malla: est\u00e1 da\u00f1ado, incompleto "
                         "o en una variante de su formato que el lector de mallas no conoce."),
      .notAMeshBecause = QStringLiteral("No se puede leer \u00ab%1\u00bb como malla: est\u00e1 da\u00f1ado, "
                                        "incompleto o en una variante de su "
                                        "formato que el lector de mallas no conoce (el lector dice: %2)."),
      .notAModelFormat = QStringLiteral(
          "\u00ab%1\u00bb no est\u00e1 en un formato de modelo que Kelmo lea: Kelmo abre sus propios modelos "
          "(.dat) y archivos de malla como .obj, .stl, .ply, .gltf o .fbx."),
      .leftOutBadIndex = QStringLiteral(
          "Caras omitidas de \u00ab%1\u00bb: %2, porque nombran v\u00e9rtices que el archivo no tiene."),
      .leftOutDropped = QStringLiteral(
          "Caras omitidas de \u00ab%1\u00bb: %2 de %3, porque el lector de mallas no las ley\u00f3."),
      .leftOutStrips =
          QStringLiteral("Las tiras de tri\u00e1ngulos de \u00ab%1\u00bb solo se dibujan en parte: el "
                         "lector de mallas solo lee algunos de sus tri\u00e1ngulos."),
      .notEnoughMemory = QStringLiteral("No hay memoria suficiente para cargar \u00ab%1\u00bb."),
      .meshReaderCrashed =
          QStringLiteral("No se pudo leer \u00ab%1\u00bb como malla: el lector de mallas termin\u00f3 (%2)."),
      .meshReaderTimedOut =
          QStringLiteral("La lectura de \u00ab%1\u00bb como malla se detuvo tras %2 segundos."),
      .meshReaderMissing = QStringLiteral("No se puede iniciar el lector de mallas para \u00ab%1\u00bb: %2."),
      .dataFileNotFound = QStringLiteral("No se encuentra el fichero de datos."),
      .animationNotFound = QStringLiteral("No se encuentra el fichero."),
      .animationCannotRead =
          QStringLiteral("No se puede leer el fichero de animaci\u00f3n \u00ab%1\u00bb: %2."),
      .animationBadDataSet = QStringLiteral("\u00a1Error al leer los datos del fichero de animaci\u00f3n!"),
      .animationTooMany = QStringLiteral("El fichero de animaci\u00f3n tiene m\u00e1s de %1 conjuntos de "
                                         "datos; solo se leyeron los %1 primeros."),
      .animationTooFew = QStringLiteral(
          "\u00a1El fichero de animaci\u00f3n tiene muy pocos conjuntos de datos v\u00e1lidos!"),
      .animationNotSaved =
          QStringLiteral("La animaci\u00f3n actual no est\u00e1 guardada. \u00bfGuardarla antes de seguir?"),
      .animationFileExists = QStringLiteral("El fichero ya existe. \u00bfSobrescribirlo?"),
      .largerThanMegabytes = QStringLiteral("ocupa m\u00e1s de %1 MB"),
      .largerThanBytes = QStringLiteral("ocupa m\u00e1s de %1 bytes"),
      .notEnoughMemoryToRead = QStringLiteral("no hay memoria suficiente para leerlo"),
  };
  return captions;
}

}  // namespace

// Returns a reference to a table that lives until the program ends, so nothing is copied and the
// caller has nothing to free. The reference stays tied to its language: after a switch from German
// to Spanish, one obtained earlier still shows German, and the caller has to ask again and set the
// visible texts anew. Since the tables are constant and C++ guards the first construction of a
// local static, calls from several threads get the same finished object. Callers fill marks in a
// copy, as QString::arg returns a new string and leaves the table unchanged.
const DialogCaptions& dialogCaptionsFor(Language language) {
  // There is no default label on purpose of the check it allows: compilers that warn about
  // unhandled enumerators can then report a new Language value that has no case here. Without its
  // own case, such a value would still compile and get the English texts.
  switch (language) {
    // The German table is built at the first request for it; a run that never asks for German
    // never builds it. The same holds for the other two.
    case Language::Deutsch:
      return germanDialogs();
    case Language::Spanish:
      return spanishDialogs();
    // English leaves the switch instead of returning, so that it shares the one return below with
    // values that match no case.
    case Language::English:
      break;
  }
  // Reached for English and for a value outside the listed cases, for example a number cast to
  // Language. It also gives the function a result on every path; without it, such a value would
  // run off the end of a function that must return a reference, which is undefined behaviour.
  return englishDialogs();
}

}  // namespace kelmo
