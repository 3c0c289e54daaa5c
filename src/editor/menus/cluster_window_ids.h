#pragma once
// The identifiers of the commands of the dendrogram window's menus. The numbers follow the window's menu
// tree as those of the main menu follow the main menu: "1", then "90" for the window (above the eleven
// top menus of the main window, so a number of the window never meets one of the main menu), two digits
// for the window's menu, two for the item and "00". The recording writes them like any command number.

#include <cstdint>

namespace tav::cmd {

// The window's own entry: its menus are its items.
inline constexpr std::int64_t kClusterWindow = 190000000;
inline constexpr std::int64_t kClusterSavePicture =
    190010100;                                              // "Datei" › "Darstellung als Bitmap speichern"
inline constexpr std::int64_t kClusterPrint = 190010200;    // "Datei" › "Drucken"
inline constexpr std::int64_t kClusterClose = 190010300;    // "Datei" › "Beenden"
inline constexpr std::int64_t kClusterZoomIn = 190020100;   // "Zoom" › "Grösser"
inline constexpr std::int64_t kClusterZoomOut = 190020200;  // "Zoom" › "Kleiner"
inline constexpr std::int64_t kClusterZoomFactor = 190020300;       // "Zoom" › "Faktor setzen"
inline constexpr std::int64_t kClusterLabelsWider = 190020400;      // "Zoom" › "Anschrift breiter"
inline constexpr std::int64_t kClusterLabelsNarrower = 190020500;   // "Zoom" › "Anschrift schmaler"
inline constexpr std::int64_t kClusterLabelWidth = 190020600;       // "Zoom" › "Wert setzen"
inline constexpr std::int64_t kClusterResetView = 190020700;        // "Zoom" › "Zurücksetzen"
inline constexpr std::int64_t kClusterClassCount = 190030100;       // "Schnitt" › "Anzahl Klassen"
inline constexpr std::int64_t kClusterCutLevel = 190030200;         // "Schnitt" › "Niveau    (Doppelklick)"
inline constexpr std::int64_t kClusterInsertClasses = 190030300;    // "Schnitt" › "Klassen einsetzen"
inline constexpr std::int64_t kClusterInsertHierarchy = 190030400;  // "Schnitt" › "Hierarchie einsetzen"
inline constexpr std::int64_t kClusterFont = 190040100;             // "Einstellungen" › "Schriftart"
inline constexpr std::int64_t kClusterLineWidth = 190040200;        // "Einstellungen" › "Strichdicke"
inline constexpr std::int64_t kClusterDecimals = 190040300;         // "Einstellungen" › "Dezimalen"
inline constexpr std::int64_t kClusterResetSettings = 190040400;  // "Einstellungen" › "Alles zurücksetzen"
inline constexpr std::int64_t kClusterHelp = 190050100;           // "Hilfe" › "Hilfe"

}  // namespace tav::cmd
