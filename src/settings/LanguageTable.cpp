/*
 * Holds the fixed interface texts in German, English and Spanish and picks among them by language.
 * A settings text goes through languageFromName() to a Language, and captionsFor() turns that into
 * a reference to one of three tables, each built the first time it is asked for and shared from
 * then on. Stereo format items take a second path: formatItemCaption() reads their texts from the
 * display mode row it is given, so a new format brings its captions along and needs no field in
 * Captions. A further language needs a branch in both switches as well as a name and a table.
 */
#include "settings/LanguageTable.h"

// One table per language, fields in the order the window applies them. Some
// Spanish captions are deliberately not translated: the animation buttons
// are English and so are two angle names.

namespace kelmo {
namespace {

const Captions& germanCaptions() {
  // Designated initializers must follow the declaration order of Captions, so moving a field there
  // means moving it in all three tables before they compile again. A field left out here still
  // compiles and becomes an empty caption, so a new field has to be added to each table by hand.
  static const Captions captions{
      .menueDatei = QStringLiteral("&Datei"),
      .menueDateiSpeichern = QStringLiteral("Bild als BMP &speichern"),
      .menueDateiBeenden = QStringLiteral("&Beenden"),
      .menueDateiExportBild = QStringLiteral("Bild &exportieren..."),
      .menueDateiExportAnimation = QStringLiteral("&Animation exportieren..."),
      .menueDateiOeffnen = QStringLiteral("Modell \u00f6&ffnen..."),
      .menueDateiZuletzt = QStringLiteral("&Letzte Modelle"),
      .menueAnsicht = QStringLiteral("&Ansicht"),
      .menueAnsichtZeichnen = QStringLiteral("&Zeichnen"),
      .hiddenLines = QStringLiteral("&Verdeckte Linien ausblenden"),
      .depthCue = QStringLiteral("&Tiefenstaffelung"),
      .menueOptionen = QStringLiteral("&Optionen"),
      .menueOptionenDeutsch = QStringLiteral("&Deutsch"),
      .menueOptionenEnglish = QStringLiteral("&Englisch"),
      .menueOptionenSpanish = QStringLiteral("&Spanisch"),
      .page0 = QStringLiteral("&Einstellungen"),
      .page1 = QStringLiteral("&Ansicht"),
      .radioGrpDim = QStringLiteral("Dimensionen"),
      .dimItem0 = QStringLiteral("&2-dimensional"),
      .dimItem1 = QStringLiteral("&3-dimensional"),
      .radioGrpPersp = QStringLiteral("Perspektive"),
      .perspItem0 = QStringLiteral("&Fluchtpunkt"),
      .perspItem1 = QStringLiteral("Pro&jektion"),
      .radioGrpBrille = QStringLiteral("Brillentyp"),
      .brilleItem0 = QStringLiteral("&Prismenbrille"),
      .brilleItem1 = QStringLiteral("&Rot-Grün-Brille"),
      .brilleItem2 = QStringLiteral("Rot-Blau-Brille"),
      .groupBoxOrientierung = QStringLiteral("Orientierung"),
      .rollLabel = QStringLiteral("Rollwinkel:"),
      .stampfLabel = QStringLiteral("Stampfwinkel:"),
      .gierLabel = QStringLiteral("Gierwinkel:"),
      .animateNone = QStringLiteral("keine Animation"),
      .animateByInkr = QStringLiteral("Inkrementieren um"),
      .animateByFile = QStringLiteral("Animation laden"),
      .rollinkrLabel = QStringLiteral("Rollwinkel:"),
      .stampfinkrLabel = QStringLiteral("Stampfwinkel:"),
      .gierinkrLabel = QStringLiteral("Gierwinkel:"),
      .bildAnzahlLabel = QStringLiteral("Anzahl Bilder:"),
      .groupBoxSkalierung = QStringLiteral("Skalierung"),
      .zoomLabel = QStringLiteral("Zoomfaktor:"),
      .psDatei = QStringLiteral("PS-Datei er&zeugen"),
      .viewHint = QStringLiteral("Ziehen zum Drehen, Mausrad zum Zoomen"),
      .menuStereoFormat = QStringLiteral("Stereo&format"),
      .formatAsGlasses = QStringLiteral("Wie &Brillentyp"),
      .eyeAngleItem = QStringLiteral("&Augenwinkel..."),
      .reverseEyesItem = QStringLiteral("Augen &vertauschen"),
  };
  // The table is a function-local static, so this reference stays valid after the call and
  // repeated calls give the same object. Its first construction is thread-safe by the language
  // rules.
  return captions;
}

// This table also serves as the fallback of captionsFor(). The same word can carry different
// shortcuts in different places: menueAnsicht marks V and page1 marks w. Texts such as "Roll
// Angle:" stand in two fields, rollLabel and rollinkrLabel, which are independent, so a change of
// wording has to be made in both.
const Captions& englishCaptions() {
  static const Captions captions{
      .menueDatei = QStringLiteral("&File"),
      .menueDateiSpeichern = QStringLiteral("&Save image as BMP..."),
      .menueDateiBeenden = QStringLiteral("&Exit"),
      .menueDateiExportBild = QStringLiteral("Export &Picture..."),
      .menueDateiExportAnimation = QStringLiteral("Export &Animation..."),
      .menueDateiOeffnen = QStringLiteral("&Open Model..."),
      .menueDateiZuletzt = QStringLiteral("Recent &Models"),
      .menueAnsicht = QStringLiteral("&Viewing"),
      .menueAnsichtZeichnen = QStringLiteral("&Draw"),
      .hiddenLines = QStringLiteral("&Hidden Lines"),
      .depthCue = QStringLiteral("De&pth Cue"),
      .menueOptionen = QStringLiteral("&Options"),
      .menueOptionenDeutsch = QStringLiteral("&German"),
      .menueOptionenEnglish = QStringLiteral("&English"),
      .menueOptionenSpanish = QStringLiteral("&Spanish"),
      .page0 = QStringLiteral("&Adjustments"),
      .page1 = QStringLiteral("Vie&wing"),
      .radioGrpDim = QStringLiteral("Dimensions"),
      .dimItem0 = QStringLiteral("&2 dimensional"),
      .dimItem1 = QStringLiteral("&3 dimensional"),
      .radioGrpPersp = QStringLiteral("Perspective"),
      .perspItem0 = QStringLiteral("&Flight point"),
      .perspItem1 = QStringLiteral("Pro&jection"),
      .radioGrpBrille = QStringLiteral("3D Glasses Type"),
      .brilleItem0 = QStringLiteral("&Prism Glasses"),
      .brilleItem1 = QStringLiteral("&Red-Green Glasses"),
      .brilleItem2 = QStringLiteral("Red-Blue Glasses"),
      .groupBoxOrientierung = QStringLiteral("Orientation"),
      .rollLabel = QStringLiteral("Roll Angle:"),
      .stampfLabel = QStringLiteral("Pitch Angle:"),
      .gierLabel = QStringLiteral("Yaw Angle:"),
      .animateNone = QStringLiteral("No Animation"),
      .animateByInkr = QStringLiteral("Increment by"),
      .animateByFile = QStringLiteral("Load Animation"),
      .rollinkrLabel = QStringLiteral("Roll Angle:"),
      .stampfinkrLabel = QStringLiteral("Pitch Angle:"),
      .gierinkrLabel = QStringLiteral("Yaw Angle:"),
      .bildAnzahlLabel = QStringLiteral("Frames:"),
      .groupBoxSkalierung = QStringLiteral("Scaling"),
      .zoomLabel = QStringLiteral("Zoom factor:"),
      .psDatei = QStringLiteral("&Create PS File"),
      .viewHint = QStringLiteral("Drag to turn, wheel to zoom"),
      .menuStereoFormat = QStringLiteral("Stereo &Format"),
      .formatAsGlasses = QStringLiteral("&As the 3D Glasses Type Says"),
      .eyeAngleItem = QStringLiteral("&Eye Angle..."),
      .reverseEyesItem = QStringLiteral("Re&verse Eyes"),
  };
  return captions;
}

const Captions& spanishCaptions() {
  static const Captions captions{
      .menueDatei = QStringLiteral("&Fichero"),
      .menueDateiSpeichern = QStringLiteral("&Grabar vista (BMP)..."),
      .menueDateiBeenden = QStringLiteral("&Exit"),
      .menueDateiExportBild = QStringLiteral("Exportar &imagen..."),
      .menueDateiExportAnimation = QStringLiteral("Exportar &animación..."),
      .menueDateiOeffnen = QStringLiteral("A&brir modelo..."),
      .menueDateiZuletzt = QStringLiteral("Modelos &recientes"),
      .menueAnsicht = QStringLiteral("V&ista"),
      .menueAnsichtZeichnen = QStringLiteral("&Dijubar"),
      .hiddenLines = QStringLiteral("&L\u00edneas Ocultas"),
      .depthCue = QStringLiteral("Atenuaci\u00f3n por &Profundidad"),
      .menueOptionen = QStringLiteral("&Opciones"),
      .menueOptionenDeutsch = QStringLiteral("&Aleman"),
      .menueOptionenEnglish = QStringLiteral("&Ingles"),
      .menueOptionenSpanish = QStringLiteral("&Español"),
      .page0 = QStringLiteral("&Ajustes"),
      .page1 = QStringLiteral("&Vistas"),
      .radioGrpDim = QStringLiteral("Dimensiones"),
      .dimItem0 = QStringLiteral("&2 dimensiones"),
      .dimItem1 = QStringLiteral("&3 dimensiones"),
      .radioGrpPersp = QStringLiteral("Perspectiva"),
      .perspItem0 = QStringLiteral("&Punto de Vuelo"),
      .perspItem1 = QStringLiteral("Pro&yeccion"),
      .radioGrpBrille = QStringLiteral("Typo de Gafas"),
      .brilleItem0 = QStringLiteral("&Gafas de Prisma"),
      .brilleItem1 = QStringLiteral("Gafas &Rojo-Verde"),
      .brilleItem2 = QStringLiteral("Gafas Rojo-&Blue"),
      .groupBoxOrientierung = QStringLiteral("Orientacion"),
      .rollLabel = QStringLiteral("Angulo de Giro:"),
      .stampfLabel = QStringLiteral("Angulo de [?] :"),
      .gierLabel = QStringLiteral("Angulo de [?]:"),
      .animateNone = QStringLiteral("No Animation"),
      .animateByInkr = QStringLiteral("Increment by"),
      .animateByFile = QStringLiteral("Load Animation"),
      .rollinkrLabel = QStringLiteral("Angulo de Giro:"),
      .stampfinkrLabel = QStringLiteral("Angulo de [?]:"),
      .gierinkrLabel = QStringLiteral("Angulo de [?]:"),
      .bildAnzahlLabel = QStringLiteral("Vistas:"),
      .groupBoxSkalierung = QStringLiteral("Factor de Zoom"),
      .zoomLabel = QStringLiteral("Factor de Zoom:"),
      .psDatei = QStringLiteral("&Crear Fichero PS"),
      .viewHint = QStringLiteral("Arrastrar para girar, rueda para el zoom"),
      .menuStereoFormat = QStringLiteral("&Formato est\u00e9reo"),
      .formatAsGlasses = QStringLiteral("Seg\u00fan &tipo de gafas"),
      .eyeAngleItem = QStringLiteral("\u00c1ngulo de los &ojos..."),
      .reverseEyesItem = QStringLiteral("&Invertir ojos"),
  };
  return captions;
}

}  // namespace

std::optional<Language> languageFromName(const QString& name) {
  if (name == u"Deutsch") return Language::Deutsch;
  if (name == u"English") return Language::English;
  if (name == u"Spanish") return Language::Spanish;
  return std::nullopt;
}

// Without a default label, a compiler that checks switches over enums can point out a Language
// value added later but not handled here.
const Captions& captionsFor(Language language) {
  switch (language) {
    case Language::Deutsch:
      return germanCaptions();
    case Language::Spanish:
      return spanishCaptions();
    // English leaves the switch to share the return below it.
    case Language::English:
      break;
  }
  // Reached for English and for a value outside the enumerators, so each path returns a complete
  // table.
  return englishCaptions();
}

// Chooses by the same pattern as captionsFor(), English last, so menu items and the other captions
// agree on the language. The string is decoded from UTF-8 anew on each call and returned by value,
// so it does not depend on the row staying alive.
QString formatItemCaption(const DisplayModeRow& row, Language language) {
  const ModeCaptions& c = row.formatItem;
  switch (language) {
    case Language::Deutsch:
      return QString::fromUtf8(c.german);
    case Language::Spanish:
      return QString::fromUtf8(c.spanish);
    case Language::English:
      break;
  }
  return QString::fromUtf8(c.english);
}

}  // namespace kelmo
