#pragma once
// The identifiers of the commands of the menu "Berechnen" that the program names in its code. Each is the
// number of the command in the menu table beside it; the rest of the menu is known by its table only.

#include <cstdint>

namespace tav::cmd {

inline constexpr std::int64_t kEvaluateFields = 106010000;  // "Felder auswerten, transformieren"
inline constexpr std::int64_t kEvaluateRows = 106020000;    // "Zeilen auswerten"
inline constexpr std::int64_t kEvaluateColumns = 106030100;  // "Spalten auswerten" › "Spaltenweise auswerten"
// "Spalten auswerten" › "Gepaarte Zeilen spaltenweise"
inline constexpr std::int64_t kPairedRows = 106030200;
// "Spalten auswerten" › "Zeilen mit einer bestimmten Zeile paaren"
inline constexpr std::int64_t kPairedWithOne = 106030300;
// "Aehnlichkeitsmatrix" › "Kopfdaten" › "Zeilen (numerische Kopfdaten)"
inline constexpr std::int64_t kSimilarityRows = 106050101;
// "Aehnlichkeitsmatrix" › "Kopfdaten" › "Zeilen paarweise (num. Kopfd.)"
inline constexpr std::int64_t kSimilarityRowsPaired = 106050102;
// "Aehnlichkeitsmatrix" › "Kopfdaten" › "Spalten (numerische Kopfdaten)"
inline constexpr std::int64_t kSimilarityColumns = 106050103;
// "Aehnlichkeitsmatrix" › "Kopfdaten" › "Spalten paarweise (num. Kopfd.)"
inline constexpr std::int64_t kSimilarityColumnsPaired = 106050104;
// "Aehnlichkeitsmatrix" › "Abundanzdaten" › "Arten (Deckungscode)"
inline constexpr std::int64_t kSimilaritySpecies = 106050201;
// "Aehnlichkeitsmatrix" › "Abundanzdaten" › "Aufnahmen (Deckungscode)"
inline constexpr std::int64_t kSimilarityReleves = 106050202;
// "Aehnlichkeitsmatrix" › "Abundanzdaten" › "Aufnahmen paarweise (Deck.)"
inline constexpr std::int64_t kSimilarityRelevesPaired = 106050203;
// "Aehnlichkeitsmatrix" › "Kategorien (Gruppen)" › "Mittl. Aehnlichkeit Kopfdaten"
inline constexpr std::int64_t kMeanSimilarityHeader = 106050301;
// "Aehnlichkeitsmatrix" › "Kategorien (Gruppen)" › "Mittl. Aehnlichkeit Abundanzdaten"
inline constexpr std::int64_t kMeanSimilarityAbundance = 106050302;
// "Aehnlichkeiten zu Referenz" › "Kopfdaten in Datei (numerische Zeilen)"
inline constexpr std::int64_t kReferenceHeaderFile = 106060100;
// "Aehnlichkeiten zu Referenz" › "Aufnahmen in Datei (Deckungscode)"
inline constexpr std::int64_t kReferenceRelevesFile = 106060200;
// "Aehnlichkeiten zu Referenz" › "Zeilen (numerische Kopfdaten)"
inline constexpr std::int64_t kReferenceRows = 106060300;
// "Aehnlichkeiten zu Referenz" › "Spalten (numerische Kopfdaten)"
inline constexpr std::int64_t kReferenceColumns = 106060400;
// "Aehnlichkeiten zu Referenz" › "Arten (Deckungscode)"
inline constexpr std::int64_t kReferenceSpecies = 106060500;
// "Aehnlichkeiten zu Referenz" › "Aufnahmen (Deckungscode)"
inline constexpr std::int64_t kReferenceReleves = 106060600;
// "Kategorienweise Berechnungen" › "Stat. Parameter, Operationen"
inline constexpr std::int64_t kCategoryStats = 106080100;
inline constexpr std::int64_t kCategoryTests = 106080200;  // "Kategorienweise Berechnungen" › "Tests"
// "Kategorienweise Berechnungen" › "Weitere Funktionen"
inline constexpr std::int64_t kCategoryMore = 106080300;
inline constexpr std::int64_t kSpatial = 106100000;            // "Räumliche Verteilung von Ereignissen"
inline constexpr std::int64_t kTimeSeries = 106110000;         // "Zeitreihen"
inline constexpr std::int64_t kDiagnosticTable = 106130000;    // "Kennartentabelle"
inline constexpr std::int64_t kHierarchicalTable = 106140000;  // "Hierarchische Kennartentabelle"
inline constexpr std::int64_t kTransposeHeader3d = 106160000;  // "Kopfdaten 3D-transponieren"

}  // namespace tav::cmd
