#pragma once
// The identifiers of the commands of the menu "Module" that the program names in its code. Each is the
// number of the command in the menu table beside it; the rest of the menu is known by its table only.

#include <cstdint>

namespace tav::cmd {

inline constexpr std::int64_t kSpeciesDbUse = 109010100;       // "Datenbank Arten" › "Benützen"
inline constexpr std::int64_t kSelectListModules = 109010500;  // "Datenbank Arten" › "Zeigerwerte wählen"
// "Datenbank Arten" › "Zeigerwert-Dateien zusammenlegen"
inline constexpr std::int64_t kMergeFiles = 109010600;
inline constexpr std::int64_t kDeleteSpeciesList = 109010700;  // "Datenbank Arten" › "Artenliste löschen"
inline constexpr std::int64_t kChooseFieldList = 109020100;    // "Datenbank Angaben" › "Angaben wählen"
// "Datenbank Angaben" › "Angaben prüfen und speichern"
inline constexpr std::int64_t kCheckFieldList = 109020200;
inline constexpr std::int64_t kDeleteDataSet = 109030300;  // "Datenbank Aufnahmen" › "Datenmenge löschen"
inline constexpr std::int64_t kRasterPairs = 109060400;    // "Rasterdaten" › "2 Raster paarweise auswerten"
inline constexpr std::int64_t kRecordToggle = 109090100;   // "Aufzeichnung" › "Aufzeichnen (ein/aus)"
inline constexpr std::int64_t kClearRecording = 109090200;  // "Aufzeichnung" › "Liste leeren"
// "Aufzeichnung" › "Gespeicherte Aufzeichnungen laden"
inline constexpr std::int64_t kLoadRecording = 109090300;
// "Aufzeichnung" › "Anweisungsnummern anzeigen (ein/aus)"
inline constexpr std::int64_t kShowNumbers = 109090400;
inline constexpr std::int64_t kRunMacro = 109100100;          // "Makros" › "Makro ausführen"
inline constexpr std::int64_t kChooseCollection = 109100200;  // "Makros" › "Makrosammlung wählen"
inline constexpr std::int64_t kRunStepwise = 109100300;       // "Makros" › "Schrittweise ausführen"
inline constexpr std::int64_t kRunOverFiles = 109100400;      // "Makros" › "Auf mehrere Dateien anwenden"
inline constexpr std::int64_t kCheckMacros = 109100500;       // "Makros" › "Prüfen und speichern"
// "Externe Statistik-Funktionen" › "Funktionen einrichten"
inline constexpr std::int64_t kFunctions = 109110700;

}  // namespace tav::cmd
