#pragma once
// The dendrogram window of a cluster analysis: the clustering of a square similarity matrix, its
// drawing with the cut level, the cut by number of classes, by level or by double click, and the
// classes, the dendrogram order and the hierarchy of class levels written back into the table (header
// rows when the objects were releves, the margins of the species rows when they were species).
//
// The window's menus are entries of the registry (editor/menus/cluster_window_ids.h). A command chosen in
// the window, or named by a macro's token, runs through the dispatcher like a menu command: it is
// recorded, and what it writes into the table is an undo step of its own.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "analysis/clustering.h"
#include "analysis/dendrogram_drawing.h"
#include "core/status.h"
#include "platform/drawing.h"

namespace tav {

class Dispatcher;
class Session;
class TTavMatrix;

class ClusterWindow : public DrawingWindow {
  public:
    // Clusters the matrix's objects with the linkage; with a gradient value per object (may be empty) the
    // children of each merge are ordered by it. forEditor: the window may
    // write into the table.
    // The clustering may work in the matrix's cells, which are used up then.
    // The window runs its commands through the dispatcher, whose handlers find it as the window shown
    // (see ShownClusterWindow).
    // When the analysis left objects out, positions gives the position of each of the matrix's objects
    // among all objects (the table column or species row its classes are written to) and allObjects
    // their number; by default the matrix holds every object.
    ClusterWindow(Session& session, Dispatcher& dispatcher, TTavMatrix&& matrix, Linkage linkage,
                  const std::vector<double>& gradient, bool forEditor = true, std::vector<int> positions = {},
                  int allObjects = -1);

    // False when Esc stopped the clustering.
    bool clustered() const { return clustered_; }

    std::string caption() const override;
    std::vector<Menu> menus() const override;
    Drawing draw(const Canvas& canvas) override;
    // A command of the window's menus goes to the dispatcher; any other is refused.
    bool run(std::int64_t command) override;
    // What a command of the window does, once the dispatcher runs it.
    Status perform(std::int64_t command);
    Session& session() const { return s_; }
    void doubleClick(int x, int y) override;
    void drag(int dy) override;
    // The merges: step, the two clusters (objects −1, −2, …; steps 1, 2, …) and their similarity.
    std::vector<std::string> textLines() const override;
    // The window's rectangle is kept in the settings (DimClu).
    WindowPlace placement() const override;
    void storePlacement(const WindowPlace& place) override;

    // ---- the state, as the commands change it
    double cut() const { return layout_.cut; }
    void setCut(double cut);
    // The cut that gives k classes: below every merge for one class, else at the (k − 1)-th least
    // similar merge (ties give more classes).
    void setClassCount(int k);
    int classCount() const { return layout_.kla; }
    // Objects numbered from 1, top to bottom.
    const std::vector<int>& order() const { return order_; }
    // The class of each dendrogram position at the cut.
    std::vector<int> classesByPosition() const;
    double minSim() const { return minSim_; }
    double maxSim() const { return maxSim_; }
    const Dendrogram& dendrogram() const { return dendrogram_; }
    const DendrogramLayout& layout() const { return layout_; }

    // "Klassen einsetzen" and "Hierarchie einsetzen".
    void insertClasses();
    void insertHierarchy();

  private:
    // Writes the classes of the current cut: for releves as the header rows given (or the three rows
    // of classes, order and labels), for species into the margins. False when the user declined.
    bool writeClasses(bool level);
    bool writeColumns(bool level);
    bool writeSpecies();
    bool askNumber(std::string_view caption, std::string_view prompt, double preset, int decimals,
                   double& value);
    // The position among all objects of the matrix's object i.
    int position(int i) const { return positions_.empty() ? i : positions_[static_cast<std::size_t>(i)]; }
    Status saveDrawing();
    void ensureLayout();

    Session& s_;
    Dispatcher& dispatcher_;
    bool closeRequested_ = false;
    Dendrogram dendrogram_;
    bool clustered_ = false;
    bool forEditor_;
    Linkage linkage_;
    std::string title_;
    std::vector<std::string> names_;
    std::vector<int> positions_;
    int allObjects_ = 0;
    double minSim_ = 0, maxSim_ = 1;
    std::vector<int> order_;
    DendrogramLayout layout_;
    bool laidOut_ = false;
};

// The dendrogram window that is shown now (one at a time), for the handlers of its commands; nothing
// while none is.
struct ShownClusterWindow {
    ClusterWindow* window = nullptr;
};

// Clusters the matrix and shows the dendrogram window until it is closed; while it is shown it is the
// one in shown.
Status showClusterWindow(Session& session, Dispatcher& dispatcher, ShownClusterWindow& shown,
                         TTavMatrix&& matrix, Linkage linkage, const std::vector<double>& gradient,
                         std::vector<int> positions = {}, int allObjects = -1);

// The handlers of the window's commands: each runs on the window shown, and is refused while none is.
void addClusterWindowCommands(Dispatcher& dispatcher, std::shared_ptr<ShownClusterWindow> shown);

}  // namespace tav
