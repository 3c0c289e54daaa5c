// The menu "Spalten": inserting, marking, naming, merging and sorting columns (releves).
// In menu order; depth 0 is the top menu itself.

#include "editor/menus/columns_ids.h"
#include "editor/menus/menus.h"

namespace tav::commands {

namespace {

constexpr CommandEntry kEntries[] = {
    {104000000, 0, 0, "Spalten", Owner::MainWindow, "", "", kSubmenu},
    {104010000, 104000000, 1, "Neue Spalte(n) einfügen", Owner::GridEditing, "", "", kSubmenu},
    {cmd::kColsBefore, 104010000, 2, "davor", Owner::GridEditing, "", "", 0},
    {cmd::kColsAfter, 104010000, 2, "danach", Owner::GridEditing, "", "", 0},
    {104020000, 104000000, 1, "Spalten markieren", Owner::Marking, "", "", kSubmenu},
    {104020100, 104020000, 2, "Manuell", Owner::GridEditing, "", "", kSubmenu},
    {cmd::kSelectColumn, 104020100, 3, "Spalte anwählen", Owner::GridEditing, "F9", "", 0},
    {cmd::kColumnRange, 104020100, 3, "Bereich anwählen", Owner::GridEditing, "Shift+F9", "", 0},
    {cmd::kColumnToggle, 104020100, 3, "Einzeln an/abwählen", Owner::GridEditing, "Ctrl+F9", "", 0},
    {cmd::kColumnSingleRange, 104020100, 3, "Einzelbereich anwählen", Owner::GridEditing, "Ctrl+Shift+F9", "",
     0},
    {cmd::kColComplement, 104020000, 2, "Komplement", Owner::GridEditing, "", "", 0},
    {cmd::kColRandom, 104020000, 2, "Zufallswahl", Owner::GridEditing, "", "", 0},
    {cmd::kEmptyColumns, 104020000, 2, "Leere Spalten", Owner::Marking, "", "", 0},
    {cmd::kDoubleColumns, 104020000, 2, "Doppelte Spalten", Owner::Marking, "", "", 0},
    {0, 104020000, 2, "Doppel, leere Felder ignorieren", Owner::Marking, "", "", 0},
    {cmd::kSurplusColumns, 104020000, 2, "Ueberzählige Spalten", Owner::Marking, "", "", 0},
    {cmd::kSameColumns, 104020000, 2, "Gleich in (mark.) Zeilen", Owner::Marking, "", "", 0},
    {cmd::kDifferentColumns, 104020000, 2, "Abweichend in (mark.) Zl.", Owner::Marking, "", "", 0},
    {0, 104020000, 2, "Abweichend, leere Felder ignorieren", Owner::Marking, "", "", 0},
    {cmd::kColsWithText, 104020000, 2, "Spalten mit Suchtext", Owner::Marking, "", "", 0},
    {cmd::kChosenCategories, 104020000, 2, "Bestimmte Kategorien", Owner::Marking, "", "", 0},
    {104030000, 104000000, 1, "Spalten bezeichnen", Owner::Marking, "", "", kSubmenu},
    {cmd::kLabelColumns, 104030000, 2, "Markierte Spalten", Owner::Marking, "", "", 0},
    {cmd::kRandomColumnsRow, 104030000, 2, "Zufallswahl", Owner::Marking, "", "", 0},
    {cmd::kStratified, 104030000, 2, "Stratifizierte Zufallswahl", Owner::Marking, "", "", 0},
    {104030400, 104030000, 2, "Bernoulli-Stichprobe vorbereiten", Owner::Unspecified, "", "", 0},
    {104030500, 104030000, 2, "Bernoulli-Stichprobe ziehen", Owner::Unspecified, "", "", 0},
    {104030600, 104030000, 2, "Angeglichene Verteilung von Kategorien", Owner::Unspecified, "", "", 0},
    {104040000, 104000000, 1, "Spalten verschmelzen", Owner::Marking, "", "", kSubmenu},
    {cmd::kMarkedColumns, 104040000, 2, "Markierte Spalten", Owner::Marking, "", "", 0},
    {cmd::kEqualColumns, 104040000, 2, "Gleiche Spalten", Owner::Marking, "", "", 0},
    {cmd::kSortColumns, 104000000, 1, "Spalten sortieren", Owner::Sorting, "", "SortSpButton", 0},
    {cmd::kRankColumns, 104000000, 1, "Spalten rangieren", Owner::Sorting, "", "", 0},
    {cmd::kFillColumns, 104000000, 1, "Spalte(n) ausfüllen", Owner::GridEditing, "Ctrl+U", "", 0},
    {104080000, 104000000, 1, "Durchnummerieren in akt. Spalte", Owner::GridEditing, "", "", kSubmenu},
    {cmd::kNumberColumn, 104080000, 2, "Zeilennummern", Owner::GridEditing, "", "", 0},
    {cmd::kRandomColumn, 104080000, 2, "zufällig", Owner::GridEditing, "", "", 0},
    {104090000, 104000000, 1, "Artnamen in die Kopfdaten transponieren", Owner::Unspecified, "", "", 0},
};

}  // namespace

std::span<const CommandEntry> columnsMenu() {
    return kEntries;
}

}  // namespace tav::commands
