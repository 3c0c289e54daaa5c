#pragma once
// The identifiers of the commands of the menu "Arten" that the program names in its code. Each is the
// number of the command in the menu table beside it; the rest of the menu is known by its table only.

#include <cstdint>

namespace tav::cmd {

inline constexpr std::int64_t kOccurrence = 107010000;  // "Artvorkommen"
// "Arten auflisten" › "Artenlisten in die Kopfdaten"
inline constexpr std::int64_t kListsIntoHeader = 107010100;
inline constexpr std::int64_t kOccurrenceGroups = 107020000;  // "Vorkommen je Artengruppe"
inline constexpr std::int64_t kFrequencies = 107030000;       // "Frequenzen und Stetigkeiten"
inline constexpr std::int64_t kIndices = 107040100;           // "Diversität" › "Diversitätsindices"
inline constexpr std::int64_t kAlphaBetaGamma = 107040200;    // "Diversität" › "Alpha Beta Gamma"
inline constexpr std::int64_t kTurnoverReleves = 107040300;   // "Diversität" › "Turnover in den Aufnahmen"
inline constexpr std::int64_t kTurnoverEachRow = 107040400;  // "Diversität" › "Turnover für jede Artzeile"
inline constexpr std::int64_t kShowList = 107050100;  // "Arten auflisten" › "Arten in akt. Spalte anzeigen"
// "Arten auflisten" › "Nach Eingabe sortiert anzeigen (ein/aus)"
inline constexpr std::int64_t kByEntry = 107050200;
// "Arten auflisten" › "Inhalte für Auflistung von Arten"
inline constexpr std::int64_t kListContents = 107050300;
inline constexpr std::int64_t kResetContents = 107050400;  // "Arten auflisten" › "Inhalte zurücksetzen"

}  // namespace tav::cmd
