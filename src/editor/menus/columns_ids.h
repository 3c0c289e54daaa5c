#pragma once
// The identifiers of the commands of the menu "Spalten" that the program names in its code. Each is the
// number of the command in the menu table beside it; the rest of the menu is known by its table only.

#include <cstdint>

namespace tav::cmd {

inline constexpr std::int64_t kColsBefore = 104010100;  // "Neue Spalte(n) einfügen" › "davor"
inline constexpr std::int64_t kColsAfter = 104010200;   // "Neue Spalte(n) einfügen" › "danach"
// "Spalten markieren" › "Manuell" › "Spalte anwählen"
inline constexpr std::int64_t kSelectColumn = 104020101;
// "Spalten markieren" › "Manuell" › "Bereich anwählen"
inline constexpr std::int64_t kColumnRange = 104020102;
// "Spalten markieren" › "Manuell" › "Einzeln an/abwählen"
inline constexpr std::int64_t kColumnToggle = 104020103;
// "Spalten markieren" › "Manuell" › "Einzelbereich anwählen"
inline constexpr std::int64_t kColumnSingleRange = 104020104;
inline constexpr std::int64_t kColComplement = 104020200;   // "Spalten markieren" › "Komplement"
inline constexpr std::int64_t kColRandom = 104020300;       // "Spalten markieren" › "Zufallswahl"
inline constexpr std::int64_t kEmptyColumns = 104020400;    // "Spalten markieren" › "Leere Spalten"
inline constexpr std::int64_t kDoubleColumns = 104020500;   // "Spalten markieren" › "Doppelte Spalten"
inline constexpr std::int64_t kSurplusColumns = 104020600;  // "Spalten markieren" › "Ueberzählige Spalten"
inline constexpr std::int64_t kSameColumns = 104020700;  // "Spalten markieren" › "Gleich in (mark.) Zeilen"
// "Spalten markieren" › "Abweichend in (mark.) Zl."
inline constexpr std::int64_t kDifferentColumns = 104020800;
inline constexpr std::int64_t kColsWithText = 104020900;  // "Spalten markieren" › "Spalten mit Suchtext"
inline constexpr std::int64_t kChosenCategories = 104021000;  // "Spalten markieren" › "Bestimmte Kategorien"
inline constexpr std::int64_t kLabelColumns = 104030100;      // "Spalten bezeichnen" › "Markierte Spalten"
inline constexpr std::int64_t kRandomColumnsRow = 104030200;  // "Spalten bezeichnen" › "Zufallswahl"
inline constexpr std::int64_t kStratified = 104030300;  // "Spalten bezeichnen" › "Stratifizierte Zufallswahl"
inline constexpr std::int64_t kMarkedColumns = 104040100;  // "Spalten verschmelzen" › "Markierte Spalten"
inline constexpr std::int64_t kEqualColumns = 104040200;   // "Spalten verschmelzen" › "Gleiche Spalten"
inline constexpr std::int64_t kSortColumns = 104050000;    // "Spalten sortieren"
inline constexpr std::int64_t kRankColumns = 104060000;    // "Spalten rangieren"
inline constexpr std::int64_t kFillColumns = 104070000;    // "Spalte(n) ausfüllen"
// "Durchnummerieren in akt. Spalte" › "Zeilennummern"
inline constexpr std::int64_t kNumberColumn = 104080100;
inline constexpr std::int64_t kRandomColumn = 104080200;  // "Durchnummerieren in akt. Spalte" › "zufällig"

}  // namespace tav::cmd
