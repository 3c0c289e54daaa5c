// The window's own state as commands change it: grid locks, the active grid, the boundaries of the
// grids, the command numbers in the menus, the program version; and the check marks the menus show.

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "commands/families.h"
#include "editor/dispatch.h"
#include "editor/menus/edit_ids.h"
#include "editor/menus/help_ids.h"
#include "editor/menus/modules_ids.h"
#include "editor/menus/options_ids.h"
#include "editor/menus/taxa_ids.h"
#include "editor/session.h"
#include "editor/tool_bar.h"
#include "env/dialogs.h"

namespace tav {

namespace {

constexpr std::size_t kToolButtonFlags = 64;  // the length of the setting ToolButtons

// "Inhalt der Symbolleiste": the buttons in a table window with their hints, "Ja" or "Nein" toggled by
// the change button; the answer becomes ToolButtons.
Status chooseContents(Session& s) {
    std::vector<std::string> lines = {"Schaltfläche;darstellen"};
    std::vector<std::size_t> places;
    std::string& flags = s.settings().BildEinst.ToolButtons;
    std::string res;
    // Every button but the last, which always shows.
    const std::span<const std::string_view> layout = toolBarLayout();
    for (std::size_t i = 0; i + 1 < layout.size(); ++i) {
        const CommandEntry* e = toolButtonCommand(layout[i]);
        if (!e) continue;
        std::string hint = s.catalogue().GetHintText(e->number);
        if (hint.empty()) hint = e->caption;
        for (char& c : hint)
            if (c == ';') c = ',';
        lines.push_back(hint + ";Ja");
        places.push_back(i);
        res += toolButtonShown(flags, i) ? '0' : '1';
    }
    if (!TGridDlg::Execute(s.ui(), "Inhalt der Werkzeugleiste", lines, 10, res)) return Status::cancelled();
    std::string now(kToolButtonFlags, '0');
    for (std::size_t k = 0; k < places.size(); ++k)
        if (k < res.size() && res[k] == '1') now[places[k]] = '1';
    flags = now;
    s.applySettings();
    return {};
}

// Whether a checkable command of the window shows its check mark.
bool isChecked(const Session& session, const CommandEntry& entry) {
    const std::int64_t n = entry.number;
    if (n == cmd::kLockMenu) {
        for (bool locked : session.view().gridLocked)
            if (locked) return true;
        return false;
    }
    for (Grid g : kAllGrids)
        if (n == cmd::kLockFirst + 100 * static_cast<int>(gridIndex(g))) return session.view().locked(g);
    const auto& d = session.settings().Diversa;
    if (n == 0 && entry.caption == std::string_view("Vorlage jedesmal erfragen (ein/aus)"))
        return d.Vorlage == 1;
    switch (n) {
        case cmd::kShowNumbers:
            return session.view().showCommandNumbers;
        case cmd::kRecordToggle:
            return session.recordingList().on();
        case cmd::kQuickSearch:
            return d.Schnellsuche == 1;
        case cmd::kOverview:
        case cmd::kByEntry:
            return d.UeberEingabe == 1;
        case cmd::kInputFilter:
            return session.inputFilter().on;
        default:
            return false;
    }
}

}  // namespace

void addWindowCommands(Dispatcher& d) {
    d.add(cmd::kToolBarContents, chooseContents);
    d.add(cmd::kVersion, [](Session& s) {
        s.ui().showInfo(s.catalogue().GetMsg("Release"));
        return Status();
    });
    for (Grid g : kAllGrids) {
        const auto index = static_cast<int>(gridIndex(g));
        d.add(cmd::kLockFirst + 100 * index, [g](Session& s, const CommandEntry&) {
            bool& locked = s.view().locked(g);
            locked = !locked;
            return Status();
        });
        d.add(cmd::kGridFirst + index, [g](Session& s, const CommandEntry&) {
            s.cursor().grid = g;
            return Status();
        });
    }
    // "Begrenzung der Datengitter": the boundary between the grids 50 pixels right or left, 25 down or
    // up (the height belongs to the part the cursor is in).
    const struct {
        std::int64_t number;
        int dx, dy;
    } borders[] = {{cmd::kBorderFirst, 50, 0},
                   {cmd::kBorderFirst + 1, -50, 0},
                   {cmd::kBorderFirst + 2, 0, 25},
                   {cmd::kBorderFirst + 3, 0, -25}};
    for (const auto& border : borders)
        d.add(border.number, [border](Session& s) {
            RBildEinst& b = s.settings().BildEinst;
            if (border.dx != 0)
                b.G1Width = std::max(60, (b.G1Width > 0 ? b.G1Width : s.view().shownLeftWidth) + border.dx);
            if (border.dy != 0) {
                std::int32_t& h = isSpeciesGrid(s.cursor().grid) ? b.G1HeightA : b.G1HeightK;
                h = std::max(40, (h > 0 ? h : s.view().shownUpperHeight) + border.dy);
            }
            return Status();
        });
    d.add(cmd::kShowNumbers, [](Session& s, const CommandEntry&) {
        s.view().showCommandNumbers = !s.view().showCommandNumbers;
        return Status();
    });
    for (const std::int64_t n :
         {cmd::kLockMenu, cmd::kLockFirst, cmd::kLockFirst + 100, cmd::kLockFirst + 200,
          cmd::kLockFirst + 300, cmd::kShowNumbers, cmd::kRecordToggle, cmd::kQuickSearch, cmd::kOverview,
          cmd::kByEntry, cmd::kInputFilter})
        d.addChecked(n, isChecked);
    d.addCheckedUnnumbered("Vorlage jedesmal erfragen (ein/aus)", isChecked);
}

}  // namespace tav
