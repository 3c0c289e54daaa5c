#pragma once
// The identifiers of the commands of the menu "Datei" that the program names in its code. Each is the
// number of the command in the menu table beside it; the rest of the menu is known by its table only.

#include <cstdint>

namespace tav::cmd {

inline constexpr std::int64_t kSwitch = 101010100;  // "Arbeitsumgebung" › "Umgebung wählen / neu"
// "Arbeitsumgebung" › "Umgebung einrichten (Assistent)"
inline constexpr std::int64_t kAssistant = 101010200;
// "Arbeitsumgebung" › "Einstellungen verwalten" › "Einstellungen anzeigen"
inline constexpr std::int64_t kShowSettings = 101010301;
// "Arbeitsumgebung" › "Einstellungen verwalten" › "Voreinstellungen übernehmen"
inline constexpr std::int64_t kDefaults = 101010302;
// "Arbeitsumgebung" › "Einstellungen verwalten" › "Zwischenspeichern"
inline constexpr std::int64_t kKeepAside = 101010303;
// "Arbeitsumgebung" › "Einstellungen verwalten" › "Laden aus Zwischenspeicher"
inline constexpr std::int64_t kTakeBack = 101010304;
// "Arbeitsumgebung" › "Einstellungen verwalten" › "in Datei schreiben"
inline constexpr std::int64_t kWriteFile = 101010305;
// "Arbeitsumgebung" › "Einstellungen verwalten" › "aus Datei einlesen"
inline constexpr std::int64_t kReadFile = 101010306;
inline constexpr std::int64_t kClearHistory = 101010500;  // "Arbeitsumgebung" › "File-History leeren"
inline constexpr std::int64_t kNew = 101020000;           // "Neu"
inline constexpr std::int64_t kOpen = 101030000;          // "Öffnen"
inline constexpr std::int64_t kReopen = 101040000;        // "Wieder öffnen"
inline constexpr std::int64_t kClose = 101050000;         // "Schliessen"
inline constexpr std::int64_t kSave = 101060000;          // "Speichern"
inline constexpr std::int64_t kSaveAs = 101070000;        // "Speichern unter"
inline constexpr std::int64_t kSaveTemplate = 101080000;  // "Speichern als Vorlage"
inline constexpr std::int64_t kTemporary = 101120100;     // "Aktuelle Tabelle" › "Tabelle temporär machen"
// "Aktuelle Tabelle" › "Beste Kennarten selektieren"
inline constexpr std::int64_t kBestDiagnostic = 101120900;
inline constexpr std::int64_t kPrint = 101150000;     // "Drucken"
inline constexpr std::int64_t kHistory1 = 101160000;  // "1"
inline constexpr std::int64_t kHistory2 = 101170000;  // "2"
inline constexpr std::int64_t kHistory3 = 101180000;  // "3"
inline constexpr std::int64_t kMinimise = 101190000;  // "Minimieren"
inline constexpr std::int64_t kQuit = 101200000;      // "Beenden"

}  // namespace tav::cmd
