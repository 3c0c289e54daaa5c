// The menu "Berechnen": formulas, statistics, similarity matrices and diagnostic species tables.
// In menu order; depth 0 is the top menu itself.

#include "editor/menus/compute_ids.h"
#include "editor/menus/menus.h"

namespace tav::commands {

namespace {

constexpr CommandEntry kEntries[] = {
    {106000000, 0, 0, "Berechnen", Owner::MainWindow, "", "", kSubmenu},
    {cmd::kEvaluateFields, 106000000, 1, "Felder auswerten, transformieren", Owner::Formulas, "", "", 0},
    {cmd::kEvaluateRows, 106000000, 1, "Zeilen auswerten", Owner::Statistics, "", "", 0},
    {106030000, 106000000, 1, "Spalten auswerten", Owner::Statistics, "", "", kSubmenu},
    {cmd::kEvaluateColumns, 106030000, 2, "Spaltenweise auswerten", Owner::Statistics, "", "", 0},
    {cmd::kPairedRows, 106030000, 2, "Gepaarte Zeilen spaltenweise", Owner::Statistics, "", "", 0},
    {cmd::kPairedWithOne, 106030000, 2, "Zeilen mit einer bestimmten Zeile paaren", Owner::Statistics, "", "",
     0},
    {106050000, 106000000, 1, "Aehnlichkeitsmatrix", Owner::Similarity, "", "", kSubmenu},
    {106050100, 106050000, 2, "Kopfdaten", Owner::Similarity, "", "", kSubmenu},
    {cmd::kSimilarityRows, 106050100, 3, "Zeilen (numerische Kopfdaten)", Owner::Similarity, "", "", 0},
    {cmd::kSimilarityRowsPaired, 106050100, 3, "Zeilen paarweise (num. Kopfd.)", Owner::Similarity, "", "",
     0},
    {cmd::kSimilarityColumns, 106050100, 3, "Spalten (numerische Kopfdaten)", Owner::Similarity, "", "", 0},
    {cmd::kSimilarityColumnsPaired, 106050100, 3, "Spalten paarweise (num. Kopfd.)", Owner::Similarity, "",
     "", 0},
    {106050200, 106050000, 2, "Abundanzdaten", Owner::Similarity, "", "", kSubmenu},
    {cmd::kSimilaritySpecies, 106050200, 3, "Arten (Deckungscode)", Owner::Similarity, "", "", 0},
    {cmd::kSimilarityReleves, 106050200, 3, "Aufnahmen (Deckungscode)", Owner::Similarity, "", "", 0},
    {cmd::kSimilarityRelevesPaired, 106050200, 3, "Aufnahmen paarweise (Deck.)", Owner::Similarity, "", "",
     0},
    {106050300, 106050000, 2, "Kategorien (Gruppen)", Owner::Similarity, "", "", kSubmenu},
    {cmd::kMeanSimilarityHeader, 106050300, 3, "Mittl. Aehnlichkeit Kopfdaten", Owner::Similarity, "", "", 0},
    {cmd::kMeanSimilarityAbundance, 106050300, 3, "Mittl. Aehnlichkeit Abundanzdaten", Owner::Similarity, "",
     "", 0},
    {106060000, 106000000, 1, "Aehnlichkeiten zu Referenz", Owner::Similarity, "", "", kSubmenu},
    {cmd::kReferenceHeaderFile, 106060000, 2, "Kopfdaten in Datei (numerische Zeilen)", Owner::Similarity, "",
     "", 0},
    {cmd::kReferenceRelevesFile, 106060000, 2, "Aufnahmen in Datei (Deckungscode)", Owner::Similarity, "", "",
     0},
    {cmd::kReferenceRows, 106060000, 2, "Zeilen (numerische Kopfdaten)", Owner::Similarity, "", "", 0},
    {cmd::kReferenceColumns, 106060000, 2, "Spalten (numerische Kopfdaten)", Owner::Similarity, "", "", 0},
    {cmd::kReferenceSpecies, 106060000, 2, "Arten (Deckungscode)", Owner::Similarity, "", "", 0},
    {cmd::kReferenceReleves, 106060000, 2, "Aufnahmen (Deckungscode)", Owner::Similarity, "", "", 0},
    {106070000, 106000000, 1, "Zusammenzüge", Owner::Statistics, "", "", 0},
    {106080000, 106000000, 1, "Kategorienweise Berechnungen", Owner::Statistics, "", "", kSubmenu},
    {cmd::kCategoryStats, 106080000, 2, "Stat. Parameter, Operationen", Owner::Statistics, "", "", 0},
    {cmd::kCategoryTests, 106080000, 2, "Tests", Owner::Statistics, "", "", 0},
    {cmd::kCategoryMore, 106080000, 2, "Weitere Funktionen", Owner::Statistics, "", "", 0},
    {106090000, 106000000, 1, "Kreuztabelle", Owner::Statistics, "", "", kSubmenu},
    {106090100, 106090000, 2, "Kategorien untereinander", Owner::Statistics, "", "", 0},
    {106090200, 106090000, 2, "Kategorien nebeneinander (verbundene Stichprobe)", Owner::Statistics, "", "",
     0},
    {cmd::kSpatial, 106000000, 1, "Räumliche Verteilung von Ereignissen", Owner::Statistics, "", "", 0},
    {cmd::kTimeSeries, 106000000, 1, "Zeitreihen", Owner::NotImplemented, "", "", kNotImplemented},
    {cmd::kDiagnosticTable, 106000000, 1, "Kennartentabelle", Owner::DiagnosticSpecies, "", "", 0},
    {cmd::kHierarchicalTable, 106000000, 1, "Hierarchische Kennartentabelle", Owner::DiagnosticSpecies, "",
     "", 0},
    {106150000, 106000000, 1, "Markierte Zl. oder Sp. anzeigen", Owner::Unspecified, "", "", 0},
    {cmd::kTransposeHeader3d, 106000000, 1, "Kopfdaten 3D-transponieren", Owner::NotImplemented, "", "",
     kNotImplemented},
};

}  // namespace

std::span<const CommandEntry> computeMenu() {
    return kEntries;
}

}  // namespace tav::commands
