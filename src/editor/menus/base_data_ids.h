#pragma once
// The identifiers of the commands of the menu "Basisdaten" that the program names in its code. Each is the
// number of the command in the menu table beside it; the rest of the menu is known by its table only.

#include <cstdint>

namespace tav::cmd {

inline constexpr std::int64_t kLookUp = 105010000;        // "Nachschlagen"
inline constexpr std::int64_t kCheckRows = 105050100;     // "Daten prüfen" › "Zeilen"
inline constexpr std::int64_t kCheckColumns = 105050200;  // "Daten prüfen" › "Spalten"
inline constexpr std::int64_t kListGrid = 105050300;  // "Daten prüfen" › "Liste der Fehler im akt. Gitter"
// "Daten prüfen" › "Vollständige Fehlerliste (alle Gitter)"
inline constexpr std::int64_t kListAll = 105050400;

}  // namespace tav::cmd
