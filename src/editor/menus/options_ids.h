#pragma once
// The identifiers of the commands of the menu "Optionen" that the program names in its code. Each is the
// number of the command in the menu table beside it; the rest of the menu is known by its table only.

#include <cstdint>

namespace tav::cmd {

inline constexpr std::int64_t kLanguage = 110010000;  // "Sprache (Language)"
// "Editor-Ungebung" › "Schriftarten" › "Schriftart Editor"
inline constexpr std::int64_t kFontEditor = 110020101;
// "Editor-Ungebung" › "Schriftarten" › "Schriftart Menüs"
inline constexpr std::int64_t kFontMenus = 110020102;
// "Editor-Ungebung" › "Schriftarten" › "Schriftart Listen"
inline constexpr std::int64_t kFontLists = 110020103;
// "Editor-Ungebung" › "Schriftarten" › "Schriften zurücksetzen"
inline constexpr std::int64_t kResetFonts = 110020104;
inline constexpr std::int64_t kCursorScreen = 110020300;  // "Editor-Ungebung" › "Cursor, Bildschirm"
// "Editor-Ungebung" › "Farben im Editor" › "Farbe Editor-Gitter"
inline constexpr std::int64_t kColourGrid = 110020501;
// "Editor-Ungebung" › "Farben im Editor" › "Farbe Randfelder"
inline constexpr std::int64_t kColourMargins = 110020502;
// "Editor-Ungebung" › "Farben im Editor" › "Farbe Focus"
inline constexpr std::int64_t kColourFocus = 110020503;
// "Editor-Ungebung" › "Farben im Editor" › "Farbe Markierung"
inline constexpr std::int64_t kColourMarks = 110020504;
// "Editor-Ungebung" › "Farben im Editor" › "Farben zurücksetzen"
inline constexpr std::int64_t kResetColours = 110020505;
// "Editor-Ungebung" › "Höhe und Breite" › "Breite der Randfelder"
inline constexpr std::int64_t kMarginWidth = 110020601;
// "Editor-Ungebung" › "Höhe und Breite" › "Spaltenbreite"
inline constexpr std::int64_t kColumnWidth = 110020602;
inline constexpr std::int64_t kRowHeight = 110020603;  // "Editor-Ungebung" › "Höhe und Breite" › "Zeilenhöhe"
// "Editor-Ungebung" › "Höhe und Breite" › "Höhe und Breite zurücksetzen"
inline constexpr std::int64_t kResetSizes = 110020604;
// "Editor-Ungebung" › "Symbolleiste" › "Grösse der Symbole"
inline constexpr std::int64_t kToolSize = 110020701;
// "Editor-Ungebung" › "Symbolleiste" › "Inhalt der Symbolleiste"
inline constexpr std::int64_t kToolBarContents = 110020702;
inline constexpr std::int64_t kMargins = 110030000;         // "Inhalt der Randfelder"
inline constexpr std::int64_t kCoverCode = 110040100;       // "Deckungscodes" › "Deckungscode wählen"
inline constexpr std::int64_t kConversion = 110040200;      // "Deckungscodes" › "Umrechnungsoptionen"
inline constexpr std::int64_t kDefineCode = 110040300;      // "Deckungscodes" › "Deckungscode definieren"
inline constexpr std::int64_t kEditCode = 110040400;        // "Deckungscodes" › "Aktuellen Code editieren"
inline constexpr std::int64_t kDecimals = 110050000;        // "Dezimalstellen"
inline constexpr std::int64_t kDelimiter = 110060100;       // "Ein- und Ausgabe" › "Trennzeichen"
inline constexpr std::int64_t kTableEncoding = 110060200;   // "Ein- und Ausgabe" › "Codierung (Tabellen)"
inline constexpr std::int64_t kExportEncoding = 110060300;  // "Ein- und Ausgabe" › "Codierung (Export)"
inline constexpr std::int64_t kChecks = 110070000;          // "Datenprüfung"
inline constexpr std::int64_t kQuickSearchSetup = 110080100;  // "Schnellsuche" › "Schnellsuche einrichten"
inline constexpr std::int64_t kQuickSearch = 110080200;       // "Schnellsuche" › "Schnellsuche (ein/aus)"
inline constexpr std::int64_t kOverview = 110080300;  // "Schnellsuche" › "Übersicht gemäss Eingabe (ein/aus)"
inline constexpr std::int64_t kFilterSet = 110090100;  // "Eingabefilter" › "Setzen"
// The catalogue key of the hint the filter button shows while the filter is on.
inline constexpr std::int64_t kInputFilterOnHint = 110090101;
inline constexpr std::int64_t kFilterClear = 110090200;  // "Eingabefilter" › "Löschen"
inline constexpr std::int64_t kInputFilter = 110090300;  // "Eingabefilter" › "Eingabefilter (ein/aus)"
inline constexpr std::int64_t kLockMenu = 110110000;     // "Gitter sperren"
inline constexpr std::int64_t kLockFirst = 110110100;    // "Gitter sperren" › "1. Gitter (Feldnamen)"

}  // namespace tav::cmd
