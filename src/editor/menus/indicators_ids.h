#pragma once
// The identifiers of the commands of the menu "Zeigerwerte" that the program names in its code. Each is the
// number of the command in the menu table beside it; the rest of the menu is known by its table only.

#include <cstdint>

namespace tav::cmd {

inline constexpr std::int64_t kMeanValues = 108010000;           // "Mittlere Zeigerwerte der Aufnahmen"
inline constexpr std::int64_t kCategorical = 108020000;          // "Zeigerwerte kategorial oder ordinal"
inline constexpr std::int64_t kComposite = 108030000;            // "Zusammengesetzte Zeigerwerte"
inline constexpr std::int64_t kDerive = 108040000;               // "Zeigerwerte herleiten"
inline constexpr std::int64_t kDeriveByCategory = 108050000;     // "Zeigerwerte kategorienweise herleiten"
inline constexpr std::int64_t kSpeciesScores = 108060000;        // "Species Scores in Randfelder setzen"
inline constexpr std::int64_t kHistogram = 108080000;            // "Quantil-Histogramm (Werte)"
inline constexpr std::int64_t kHistogramByCategory = 108090000;  // "Quantil-Histogramm kategorienweise"
inline constexpr std::int64_t kAffinities = 108100000;           // "Affinitäten herleiten"
inline constexpr std::int64_t kSelectList = 108110000;           // "Zeigerwerte wählen"
inline constexpr std::int64_t kScaleFile = 108120000;            // "Zeigerwerte in Datei skalieren"

}  // namespace tav::cmd
