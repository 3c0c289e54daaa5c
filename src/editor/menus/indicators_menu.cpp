// The menu "Zeigerwerte": indicator values of releves and species.
// In menu order; depth 0 is the top menu itself.

#include "editor/menus/indicators_ids.h"
#include "editor/menus/menus.h"

namespace tav::commands {

namespace {

constexpr CommandEntry kEntries[] = {
    {108000000, 0, 0, "Zeigerwerte", Owner::MainWindow, "", "", kSubmenu},
    {cmd::kMeanValues, 108000000, 1, "Mittlere Zeigerwerte der Aufnahmen", Owner::Indicators, "", "", 0},
    {cmd::kCategorical, 108000000, 1, "Zeigerwerte kategorial oder ordinal", Owner::Indicators, "", "", 0},
    {cmd::kComposite, 108000000, 1, "Zusammengesetzte Zeigerwerte", Owner::Indicators, "", "", 0},
    {cmd::kDerive, 108000000, 1, "Zeigerwerte herleiten", Owner::Indicators, "", "", 0},
    {cmd::kDeriveByCategory, 108000000, 1, "Zeigerwerte kategorienweise herleiten", Owner::Indicators, "", "",
     0},
    {cmd::kSpeciesScores, 108000000, 1, "Species Scores in Randfelder setzen", Owner::Indicators, "", "", 0},
    {cmd::kHistogram, 108000000, 1, "Quantil-Histogramm (Werte)", Owner::Indicators, "", "", 0},
    {cmd::kHistogramByCategory, 108000000, 1, "Quantil-Histogramm kategorienweise", Owner::Indicators, "", "",
     0},
    {cmd::kAffinities, 108000000, 1, "Affinitäten herleiten", Owner::Indicators, "", "", 0},
    {cmd::kSelectList, 108000000, 1, "Zeigerwerte wählen", Owner::Indicators, "", "", 0},
    {cmd::kScaleFile, 108000000, 1, "Zeigerwerte in Datei skalieren", Owner::Indicators, "", "", 0},
};

}  // namespace

std::span<const CommandEntry> indicatorsMenu() {
    return kEntries;
}

}  // namespace tav::commands
