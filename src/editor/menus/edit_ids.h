#pragma once
// The identifiers of the commands of the menu "Bearbeiten" that the program names in its code. Each is the
// number of the command in the menu table beside it; the rest of the menu is known by its table only.

#include <cstdint>

namespace tav::cmd {

inline constexpr std::int64_t kUndo = 102010000;              // "Rückgängig / Abbruch"
inline constexpr std::int64_t kRedo = 102020000;              // "Widerrufen"
inline constexpr std::int64_t kCopy = 102030000;              // "Kopieren"
inline constexpr std::int64_t kCut = 102040000;               // "Ausschneiden"
inline constexpr std::int64_t kDelete = 102050000;            // "Löschen (Del)"
inline constexpr std::int64_t kCopyComplement = 102060000;    // "Komplement kopieren"
inline constexpr std::int64_t kCutComplement = 102070000;     // "Komplement ausschneiden"
inline constexpr std::int64_t kDeleteComplement = 102080000;  // "Komplement löschen (Alt + Del)"
inline constexpr std::int64_t kPaste = 102090000;             // "Einfügen (Ins)"
// "Felder zufügen / entfernen" › "Neu, nach rechts schieben"
inline constexpr std::int64_t kNewRight = 102100100;
// "Felder zufügen / entfernen" › "Neu, nach unten schieben"
inline constexpr std::int64_t kNewDown = 102100200;
// "Felder zufügen / entfernen" › "Löschen, nach links schieben"
inline constexpr std::int64_t kDeleteLeft = 102100300;
// "Felder zufügen / entfernen" › "Löschen, nach oben schieben"
inline constexpr std::int64_t kDeleteUp = 102100400;
// "Felder zufügen / entfernen" › "Ausschneiden, nach links schieben"
inline constexpr std::int64_t kCutLeft = 102100500;
// "Felder zufügen / entfernen" › "Ausschneiden, nach oben schieben"
inline constexpr std::int64_t kCutUp = 102100600;
// "Felder zufügen / entfernen" › "Einfügen, nach rechts schieben"
inline constexpr std::int64_t kPasteRight = 102100700;
// "Felder zufügen / entfernen" › "Einfügen, nach unten schieben"
inline constexpr std::int64_t kPasteDown = 102100800;
inline constexpr std::int64_t kInsertText = 102110100;  // "Felder bearbeiten" › "Text einsetzen"
inline constexpr std::int64_t kDeleteText = 102110200;  // "Felder bearbeiten" › "Text herauslöschen"
inline constexpr std::int64_t kCutAtDelim = 102110300;  // "Felder bearbeiten" › "Text an Trennzeichen kürzen"
inline constexpr std::int64_t kUpperCase = 102110400;  // "Felder bearbeiten" › "Grossbuchstaben einsetzen"
inline constexpr std::int64_t kLowerCase = 102110500;  // "Felder bearbeiten" › "Kleinbuchstaben einsetzen"
// "Felder bearbeiten" › "Erstes Zeichen gross, Rest klein"
inline constexpr std::int64_t kCapitalise = 102110600;
inline constexpr std::int64_t kListDoubles = 102110700;  // "Felder bearbeiten" › "Doppel aus Liste löschen"
inline constexpr std::int64_t kSpecialChar = 102110800;  // "Felder bearbeiten" › "Spezialzeichen einsetzen"
inline constexpr std::int64_t kInsertDate = 102110900;   // "Felder bearbeiten" › "Datum einsetzen"
inline constexpr std::int64_t kInsertTime = 102111000;   // "Felder bearbeiten" › "Zeit einsetzen"
inline constexpr std::int64_t kPathName = 102111100;     // "Felder bearbeiten" › "Pfadnamen einsetzen"
inline constexpr std::int64_t kFind = 102120000;         // "Suchen"
inline constexpr std::int64_t kReplace = 102130000;      // "Ersetzen"
inline constexpr std::int64_t kResetFind = 102140000;    // "Suchtext zurücksetzen"
inline constexpr std::int64_t kLocateRow = 102150000;    // "Zeile lokalisieren"
inline constexpr std::int64_t kMemoEditor = 102160000;   // "Memo-Editor"
inline constexpr std::int64_t kSwitchPart = 102170100;   // "Cursor" › "Wechseln Kopfdaten / Arten"
// "Cursor" › "in anderes Datengitter" › "Feldnamen (Gitter 1)"
inline constexpr std::int64_t kGridFirst = 102170201;
// "Cursor" › "Begrenzung der Datengitter" › "nach rechts"
inline constexpr std::int64_t kBorderFirst = 102170301;
inline constexpr std::int64_t kToRow = 102170400;      // "Cursor" › "Zu Zeile Nr."
inline constexpr std::int64_t kToColumn = 102170500;   // "Cursor" › "Zu Spalte Nr."
inline constexpr std::int64_t kMoveRight = 102170601;  // "Cursor" › "Verschieben" › "nach rechts"
inline constexpr std::int64_t kNextLeft = 102170701;  // "Cursor" › "Nächster Eintrag / Markierung" › "links"
// "Cursor" › "Nächster abweichender Eintrag" › "links (Shift + Toolbutton)"
inline constexpr std::int64_t kDifferingLeft = 102170801;
inline constexpr std::int64_t kClearMarks = 102170900;      // "Cursor" › "Markierung aufheben"
inline constexpr std::int64_t kRegisterCursor = 102180100;  // "Variable" › "Cursor-Position registrieren"
inline constexpr std::int64_t kGoToRegistered = 102180200;  // "Variable" › "zu registrierter Position"
inline constexpr std::int64_t kRegisterText = 102180300;    // "Variable" › "Manuell registrieren"
inline constexpr std::int64_t kRegisterCell = 102180400;    // "Variable" › "Feldinhalt registrieren"
inline constexpr std::int64_t kInsertVariable = 102180500;  // "Variable" › "Inhalt einsetzen"
// "Variable" › "Anzahl markierte Zl. od. Sp. registrieren"
inline constexpr std::int64_t kRegisterMarks = 102180600;

}  // namespace tav::cmd
