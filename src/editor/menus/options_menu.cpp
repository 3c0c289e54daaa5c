// The menu "Optionen": language, the look of the editor, cover codes, input and output, checks and filters.
// In menu order; depth 0 is the top menu itself.

#include "editor/menus/menus.h"
#include "editor/menus/options_ids.h"

namespace tav::commands {

namespace {

constexpr CommandEntry kEntries[] = {
    {110000000, 0, 0, "Optionen", Owner::MainWindow, "", "", kSubmenu},
    {cmd::kLanguage, 110000000, 1, "Sprache (Language)", Owner::Settings, "", "", 0},
    {110020000, 110000000, 1, "Editor-Ungebung", Owner::MainWindow, "", "", kSubmenu},
    {0, 110020000, 2, "Schriftarten", Owner::MainWindow, "", "", kSubmenu},
    {cmd::kFontEditor, 110020000, 3, "Schriftart Editor", Owner::MainWindow, "", "FontButton", 0},
    {cmd::kFontMenus, 110020000, 3, "Schriftart Menüs", Owner::MainWindow, "", "", 0},
    {cmd::kFontLists, 110020000, 3, "Schriftart Listen", Owner::MainWindow, "", "", 0},
    {cmd::kResetFonts, 110020000, 3, "Schriften zurücksetzen", Owner::MainWindow, "", "", 0},
    {cmd::kCursorScreen, 110020000, 2, "Cursor, Bildschirm", Owner::MainWindow, "", "", 0},
    {110020500, 110020000, 2, "Farben im Editor", Owner::MainWindow, "", "", kSubmenu},
    {cmd::kColourGrid, 110020500, 3, "Farbe Editor-Gitter", Owner::MainWindow, "", "", 0},
    {cmd::kColourMargins, 110020500, 3, "Farbe Randfelder", Owner::MainWindow, "", "", 0},
    {cmd::kColourFocus, 110020500, 3, "Farbe Focus", Owner::MainWindow, "", "", 0},
    {cmd::kColourMarks, 110020500, 3, "Farbe Markierung", Owner::MainWindow, "", "", 0},
    {cmd::kResetColours, 110020500, 3, "Farben zurücksetzen", Owner::MainWindow, "", "", 0},
    {110020600, 110020000, 2, "Höhe und Breite", Owner::MainWindow, "", "", kSubmenu},
    {cmd::kMarginWidth, 110020600, 3, "Breite der Randfelder", Owner::MainWindow, "", "", 0},
    {cmd::kColumnWidth, 110020600, 3, "Spaltenbreite", Owner::MainWindow, "", "", 0},
    {cmd::kRowHeight, 110020600, 3, "Zeilenhöhe", Owner::MainWindow, "", "", 0},
    {cmd::kResetSizes, 110020600, 3, "Höhe und Breite zurücksetzen", Owner::MainWindow, "", "", 0},
    {110020700, 110020000, 2, "Symbolleiste", Owner::MainWindow, "", "", kSubmenu},
    {cmd::kToolSize, 110020700, 3, "Grösse der Symbole", Owner::MainWindow, "", "", kNeverRecorded},
    {cmd::kToolBarContents, 110020700, 3, "Inhalt der Symbolleiste", Owner::MainWindow, "", "", 0},
    {cmd::kMargins, 110000000, 1, "Inhalt der Randfelder", Owner::MainWindow, "", "", 0},
    {110040000, 110000000, 1, "Deckungscodes", Owner::CoverCodes, "", "", kSubmenu},
    {cmd::kCoverCode, 110040000, 2, "Deckungscode wählen", Owner::CoverCodes, "", "", 0},
    {cmd::kConversion, 110040000, 2, "Umrechnungsoptionen", Owner::CoverCodes, "", "", 0},
    {cmd::kDefineCode, 110040000, 2, "Deckungscode definieren", Owner::CoverCodes, "", "", 0},
    {cmd::kEditCode, 110040000, 2, "Aktuellen Code editieren", Owner::CoverCodes, "", "", 0},
    {cmd::kDecimals, 110000000, 1, "Dezimalstellen", Owner::Settings, "", "", 0},
    {110060000, 110000000, 1, "Ein- und Ausgabe", Owner::TableFiles, "", "", kSubmenu},
    {cmd::kDelimiter, 110060000, 2, "Trennzeichen", Owner::TableFiles, "", "", 0},
    {cmd::kTableEncoding, 110060000, 2, "Codierung (Tabellen)", Owner::NotImplemented, "", "",
     kNotImplemented | kNeverRecorded},
    {cmd::kExportEncoding, 110060000, 2, "Codierung (Export)", Owner::TableFiles, "", "", 0},
    {110060400, 110060000, 2, "Inhalte für Export", Owner::TableFiles, "", "", 0},
    {cmd::kChecks, 110000000, 1, "Datenprüfung", Owner::Validation, "", "", 0},
    {110080000, 110000000, 1, "Schnellsuche", Owner::GridEditing, "", "", kSubmenu},
    {cmd::kQuickSearchSetup, 110080000, 2, "Schnellsuche einrichten", Owner::GridEditing, "", "", 0},
    {cmd::kQuickSearch, 110080000, 2, "Schnellsuche (ein/aus)", Owner::GridEditing, "F11", "", kCheckable},
    {cmd::kOverview, 110080000, 2, "Übersicht gemäss Eingabe (ein/aus)", Owner::GridEditing, "", "",
     kCheckable},
    {110090000, 110000000, 1, "Eingabefilter", Owner::GridEditing, "", "", kSubmenu},
    {cmd::kFilterSet, 110090000, 2, "Setzen", Owner::GridEditing, "", "FiltButton", 0},
    {cmd::kFilterClear, 110090000, 2, "Löschen", Owner::GridEditing, "", "", 0},
    {cmd::kInputFilter, 110090000, 2, "Eingabefilter (ein/aus)", Owner::GridEditing, "F12", "", kCheckable},
    {cmd::kLockMenu, 110000000, 1, "Gitter sperren", Owner::MainWindow, "", "", kSubmenu},
    {cmd::kLockFirst, 110110000, 2, "1. Gitter (Feldnamen)", Owner::MainWindow, "", "", kCheckable},
    {110110200, 110110000, 2, "2. Gitter (Kopfdaten)", Owner::MainWindow, "", "", kCheckable},
    {110110300, 110110000, 2, "3. Gitter (Artnamen)", Owner::MainWindow, "", "", kCheckable},
    {110110400, 110110000, 2, "4. Gitter (Deckungen)", Owner::MainWindow, "", "", kCheckable},
};

}  // namespace

std::span<const CommandEntry> optionsMenu() {
    return kEntries;
}

}  // namespace tav::commands
