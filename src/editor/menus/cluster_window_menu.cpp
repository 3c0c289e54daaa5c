// The menus of the dendrogram window (the cluster analysis of a similarity matrix): a tree of its own
// under the window's entry, apart from the main menu. In menu order; depth 0 is the window itself.

#include "editor/menus/cluster_window_ids.h"
#include "editor/menus/menus.h"

namespace tav::commands {

namespace {

constexpr std::int64_t kWindow = cmd::kClusterWindow, kFile = 190010000, kZoom = 190020000, kCut = 190030000,
                       kSettings = 190040000, kHelp = 190050000;

constexpr CommandEntry kEntries[] = {
    {kWindow, 0, 0, "Dendrogramm", Owner::Clustering, "", "", kSubmenu},
    {kFile, kWindow, 1, "Datei", Owner::Clustering, "", "", kSubmenu},
    {cmd::kClusterSavePicture, kFile, 2, "Darstellung als Bitmap speichern", Owner::Clustering, "", "", 0},
    {cmd::kClusterPrint, kFile, 2, "Drucken", Owner::NotImplemented, "", "", kNotImplemented},
    {cmd::kClusterClose, kFile, 2, "Beenden", Owner::Clustering, "", "", kSeparatorBefore},
    {kZoom, kWindow, 1, "Zoom", Owner::Clustering, "", "", kSubmenu},
    {cmd::kClusterZoomIn, kZoom, 2, "Grösser", Owner::Clustering, "", "", 0},
    {cmd::kClusterZoomOut, kZoom, 2, "Kleiner", Owner::Clustering, "", "", 0},
    {cmd::kClusterZoomFactor, kZoom, 2, "Faktor setzen", Owner::Clustering, "", "", 0},
    {cmd::kClusterLabelsWider, kZoom, 2, "Anschrift breiter", Owner::Clustering, "", "", kSeparatorBefore},
    {cmd::kClusterLabelsNarrower, kZoom, 2, "Anschrift schmaler", Owner::Clustering, "", "", 0},
    {cmd::kClusterLabelWidth, kZoom, 2, "Wert setzen", Owner::Clustering, "", "", 0},
    {cmd::kClusterResetView, kZoom, 2, "Zurücksetzen", Owner::Clustering, "", "", kSeparatorBefore},
    {kCut, kWindow, 1, "Schnitt", Owner::Clustering, "", "", kSubmenu},
    {cmd::kClusterClassCount, kCut, 2, "Anzahl Klassen", Owner::Clustering, "", "", 0},
    {cmd::kClusterCutLevel, kCut, 2, "Niveau    (Doppelklick)", Owner::Clustering, "", "", 0},
    {cmd::kClusterInsertClasses, kCut, 2, "Klassen einsetzen", Owner::Clustering, "", "", kSeparatorBefore},
    {cmd::kClusterInsertHierarchy, kCut, 2, "Hierarchie einsetzen", Owner::Clustering, "", "", 0},
    {kSettings, kWindow, 1, "Einstellungen", Owner::Clustering, "", "", kSubmenu},
    {cmd::kClusterFont, kSettings, 2, "Schriftart", Owner::Clustering, "", "", 0},
    {cmd::kClusterLineWidth, kSettings, 2, "Strichdicke", Owner::Clustering, "", "", 0},
    {cmd::kClusterDecimals, kSettings, 2, "Dezimalen", Owner::Clustering, "", "", 0},
    {cmd::kClusterResetSettings, kSettings, 2, "Alles zurücksetzen", Owner::Clustering, "", "",
     kSeparatorBefore},
    {kHelp, kWindow, 1, "Hilfe", Owner::Clustering, "", "", kSubmenu},
    {cmd::kClusterHelp, kHelp, 2, "Hilfe", Owner::Clustering, "", "", 0},
};

}  // namespace

std::span<const CommandEntry> clusterWindowMenu() {
    return kEntries;
}

}  // namespace tav::commands
