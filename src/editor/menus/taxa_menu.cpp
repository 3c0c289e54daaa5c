// The menu "Arten": species occurrences, diversity, species lists and name suffixes.
// In menu order; depth 0 is the top menu itself.

#include "editor/menus/menus.h"
#include "editor/menus/taxa_ids.h"

namespace tav::commands {

namespace {

constexpr CommandEntry kEntries[] = {
    {107000000, 0, 0, "Arten", Owner::MainWindow, "", "", kSubmenu},
    {cmd::kOccurrence, 107000000, 1, "Artvorkommen", Owner::DiagnosticSpecies, "", "", 0},
    {0, 107000000, 1, "Artvorkommen kumuliert", Owner::DiagnosticSpecies, "", "", 0},
    {cmd::kOccurrenceGroups, 107000000, 1, "Vorkommen je Artengruppe", Owner::DiagnosticSpecies, "", "", 0},
    {0, 107000000, 1, "Vork. je Artengrp. kumuliert", Owner::DiagnosticSpecies, "", "", 0},
    {0, 107000000, 1, "Arten aus Referenzdatei", Owner::DiagnosticSpecies, "", "", 0},
    {cmd::kFrequencies, 107000000, 1, "Frequenzen und Stetigkeiten", Owner::DiagnosticSpecies, "", "", 0},
    {107040000, 107000000, 1, "Diversität", Owner::Diversity, "", "", kSubmenu},
    {cmd::kIndices, 107040000, 2, "Diversitätsindices", Owner::Diversity, "", "", 0},
    {cmd::kAlphaBetaGamma, 107040000, 2, "Alpha Beta Gamma", Owner::Diversity, "", "", 0},
    {cmd::kTurnoverReleves, 107040000, 2, "Turnover in den Aufnahmen", Owner::Diversity, "", "", 0},
    {cmd::kTurnoverEachRow, 107040000, 2, "Turnover für jede Artzeile", Owner::Diversity, "", "", 0},
    {107050000, 107000000, 1, "Arten auflisten", Owner::GridEditing, "", "", kSubmenu},
    {cmd::kShowList, 107050000, 2, "Arten in akt. Spalte anzeigen", Owner::GridEditing, "F5", "UeberButton",
     0},
    {cmd::kByEntry, 107050000, 2, "Nach Eingabe sortiert anzeigen (ein/aus)", Owner::GridEditing, "", "",
     kCheckable},
    {cmd::kListsIntoHeader, 107050000, 2, "Artenlisten in die Kopfdaten", Owner::GridEditing, "", "", 0},
    {cmd::kListContents, 107050000, 2, "Inhalte für Auflistung von Arten", Owner::GridEditing, "", "", 0},
    {0, 107050000, 2, "Inhalte in Randspalte setzen", Owner::GridEditing, "", "", 0},
    {cmd::kResetContents, 107050000, 2, "Inhalte zurücksetzen", Owner::GridEditing, "", "", 0},
    {107060000, 107000000, 1, "Zusätze", Owner::NameOperations, "", "", kSubmenu},
    {107060100, 107060000, 2, "setzen", Owner::NameOperations, "F6", "ZusatzButton", 0},
    {107060200, 107060000, 2, "global entfernen", Owner::NameOperations, "", "", 0},
    {107060300, 107060000, 2, "/B /S global ergänzen", Owner::NameOperations, "", "", 0},
    {107060400, 107060000, 2, "/K /S /B zyklisch", Owner::NameOperations, "", "KSBZyklischButton", 0},
    {107060500, 107060000, 2, "/cf. /qs. zyklisch", Owner::NameOperations, "", "cfButton", 0},
};

}  // namespace

std::span<const CommandEntry> taxaMenu() {
    return kEntries;
}

}  // namespace tav::commands
