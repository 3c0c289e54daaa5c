#pragma once
// The identifiers of the commands of the menu "Zeilen" that the program names in its code. Each is the
// number of the command in the menu table beside it; the rest of the menu is known by its table only.

#include <cstdint>

namespace tav::cmd {

inline constexpr std::int64_t kRowsBefore = 103010100;   // "Neue Zeile(n) einfügen" › "davor"
inline constexpr std::int64_t kRowsAfter = 103010200;    // "Neue Zeile(n) einfügen" › "danach"
inline constexpr std::int64_t kRowType = 103020000;      // "Zeilentyp ändern"
inline constexpr std::int64_t kAdjustTypes = 103030000;  // "Zeilentypen automatisch anpassen"
inline constexpr std::int64_t kListMargins = 103040100;  // "Randfelder bearbeiten" › "Inhalte auflisten"
inline constexpr std::int64_t kSaveMargins = 103040200;  // "Randfelder bearbeiten" › "Inhalte speichern"
// "Randfelder bearbeiten" › "Konsistenzchecks als Tabelle"
inline constexpr std::int64_t kConstraintTable = 103040300;
inline constexpr std::int64_t kSetMargin = 103040400;  // "Randfelder bearbeiten" › "Inhalte setzen"
// "Randfelder bearbeiten" › "Einträge aus Randfeldern löschen"
inline constexpr std::int64_t kClearMargins = 103040500;
inline constexpr std::int64_t kSelectRow = 103050101;  // "Zeilen markieren" › "Manuell" › "Zeile anwählen"
inline constexpr std::int64_t kRowRange = 103050102;  // "Zeilen markieren" › "Manuell" › "Bereich anwählen"
// "Zeilen markieren" › "Manuell" › "Einzeln an/abwählen"
inline constexpr std::int64_t kRowToggle = 103050103;
// "Zeilen markieren" › "Manuell" › "Einzelbereich anwählen"
inline constexpr std::int64_t kRowSingleRange = 103050104;
inline constexpr std::int64_t kRowComplement = 103050200;    // "Zeilen markieren" › "Komplement"
inline constexpr std::int64_t kRowRandom = 103050300;        // "Zeilen markieren" › "Zufallswahl"
inline constexpr std::int64_t kEmptyRows = 103050400;        // "Zeilen markieren" › "Leere Zeilen"
inline constexpr std::int64_t kRowsWithoutData = 103050500;  // "Zeilen markieren" › "Zeilen ohne Daten"
inline constexpr std::int64_t kRowsWithoutName = 103050600;  // "Zeilen markieren" › "Zeilen ohne Kopf"
inline constexpr std::int64_t kMarkDoubleRows = 103050700;   // "Zeilen markieren" › "Doppelte Zeilenköpfe"
inline constexpr std::int64_t kSurplusRows = 103050800;  // "Zeilen markieren" › "Ueberzählige Zeilenköpfe"
inline constexpr std::int64_t kSameRows = 103050900;     // "Zeilen markieren" › "Gleich in (mark.) Spalten"
// "Zeilen markieren" › "Abweichend in (mark.) Spalten"
inline constexpr std::int64_t kDifferentRows = 103051000;
inline constexpr std::int64_t kRowsWithText = 103051100;      // "Zeilen markieren" › "Zeilen mit Suchtext"
inline constexpr std::int64_t kMarkRowType = 103051200;       // "Zeilen markieren" › "Bestimmter Zeilentyp"
inline constexpr std::int64_t kLabelledRows = 103051300;      // "Zeilen markieren" › "Bezeichnete Zeilen"
inline constexpr std::int64_t kHeaderRowsInFile = 103051400;  // "Zeilen markieren" › "Kopfzeilen in Datei"
inline constexpr std::int64_t kSynonymMarks = 103060100;      // "Arten markieren" › "Synonyme Arten"
inline constexpr std::int64_t kAggregates = 103060200;        // "Arten markieren" › "Aggregierte Taxa"
inline constexpr std::int64_t kAdditions = 103060400;         // "Arten markieren" › "Zusatz (/...)"
inline constexpr std::int64_t kLabelRows = 103070000;         // "Markierte Zeilen bezeichnen"
inline constexpr std::int64_t kMarkedRows = 103080100;        // "Zeilen verschmelzen" › "Markierte Zeilen"
inline constexpr std::int64_t kPairwise = 103080200;  // "Zeilen verschmelzen" › "Markierte Zeilen paarweise"
inline constexpr std::int64_t kMergeDoubleRows = 103080300;  // "Zeilen verschmelzen" › "Doppelte Zeilenköpfe"
// "Zeilen verschmelzen" › "Doppelte Z., Typ und Randsp. ignorieren"
inline constexpr std::int64_t kDoubleRowsAny = 103080400;
// "Zeilen verschmelzen" › "mit Trennzeichen verschmelzen"
inline constexpr std::int64_t kWithDelimiter = 103080500;
// "Zeilen verschmelzen" › "Formatiert verschmelzen"
inline constexpr std::int64_t kFormattedRows = 103080600;
inline constexpr std::int64_t kSynonymMerge = 103080800;  // "Zeilen verschmelzen" › "Synonyme Arten"
inline constexpr std::int64_t kSplitLeft = 103100100;   // "Kopfdaten aufteilen" › "zeichenweise von links"
inline constexpr std::int64_t kSplitRight = 103100200;  // "Kopfdaten aufteilen" › "zeichenweise von rechts"
inline constexpr std::int64_t kSplitDelimiter = 103100300;  // "Kopfdaten aufteilen" › "an Trennzeichen"
inline constexpr std::int64_t kSplitDigits = 103100400;  // "Kopfdaten aufteilen" › "nach Ziffern/Zeichen"
inline constexpr std::int64_t kSplitDate = 103100500;    // "Kopfdaten aufteilen" › "Datum zerlegen"
// "Kopfdaten aufteilen" › "kategorienweise (dummy variables)"
inline constexpr std::int64_t kDummyRows = 103100700;
// "Kopfdaten aufteilen" › "Kategorienweise Werte auf separate Zl."
inline constexpr std::int64_t kValuesByCategory = 103100800;
inline constexpr std::int64_t kSortRows = 103110000;   // "Zeilen sortieren"
inline constexpr std::int64_t kBySpecies = 103120100;  // "Arten nach Datei ordnen" › "nach Arten in Datei"
// "Arten nach Datei ordnen" › "nach Aufnahmen in Datei"
inline constexpr std::int64_t kByReleves = 103120200;
inline constexpr std::int64_t kFillRows = 103130000;  // "Zeile(n) ausfüllen"
// "Nummern in Zeile einsetzen" › "Durchnummerieren in akt. Zeile"
inline constexpr std::int64_t kNumberRow = 103140100;
// "Nummern in Zeile einsetzen" › "Zufällig nummerieren in akt. Zeile"
inline constexpr std::int64_t kRandomRow = 103140200;
// "Nummern in Zeile einsetzen" › "Weiter nummerieren ab Cursor"
inline constexpr std::int64_t kContinueRow = 103140300;
// "Nummern in Zeile einsetzen" › "Kategorien durchnummerieren"
inline constexpr std::int64_t kNumberCategories = 103140400;
// "Nummern in Zeile einsetzen" › "Kumulativ durchnummerieren"
inline constexpr std::int64_t kCumulative = 103140500;
// "Zahlen gegen Buchstaben tauschen" › "Buchstaben einsetzen"
inline constexpr std::int64_t kLetters = 103150100;
// "Zahlen gegen Buchstaben tauschen" › "Zahlen einsetzen"
inline constexpr std::int64_t kNumbers = 103150200;

}  // namespace tav::cmd
