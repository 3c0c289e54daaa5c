// The commands that move the cursor or mark by hand: the menu forms of the marking clicks (F8 for rows,
// F9 for columns), the cursor keys of "Verschieben", and the switch between the header and the species
// part.

#include <cstdint>
#include <functional>

#include "commands/families.h"
#include "editor/dispatch.h"
#include "editor/grid_control.h"
#include "editor/menus/columns_ids.h"
#include "editor/menus/edit_ids.h"
#include "editor/menus/rows_ids.h"
#include "editor/session.h"

namespace tav {

namespace {

// A marking click on the cursor's row or releve. "Zeile anwählen" is a Shift click while nothing is
// marked and a plain click otherwise.
Status markByMenu(Session& s, bool rows, int modifiers, bool plainOrShift) {
    if (!s.cursor().grid) return {};
    const Grid grid = *s.cursor().grid;
    if (plainOrShift) modifiers = s.buffer().CheckM() ? kNoModifier : kShift;
    const int index = rows ? s.cursor().row : (isNameGrid(grid) ? 0 : s.cursor().col);
    markClick(s, grid, rows, index, modifiers);
    return {};
}

// From the header part to the species part and back, in the same kind of grid, at the other part's
// row and the same releve; the marks end.
Status switchPart(Session& s) {
    if (!s.cursor().grid) return {};
    const Grid grid = *s.cursor().grid;
    setCursor(s, grid, 'N', 'N', false, true, s.cursor().col, s.cursor().row);
    const Grid target = otherPartGrid(grid);
    const TVGrid& g = s.grid(target);
    const int row = g.oldRow >= 0
                        ? g.oldRow
                        : (g.area() == 'K' ? s.view().screenTop.headerRow : s.view().screenTop.speciesRow);
    setCursor(s, target, 'N', 'N', true, false, s.cursor().col, row);
    return {};
}

}  // namespace

void addCursorCommands(Dispatcher& d) {
    // "Markierung aufheben": all marks and all selections.
    d.add(cmd::kClearMarks, [](Session& s) {
        clearMarks(s);
        return Status();
    });
    for (const bool rows : {true, false}) {
        const std::int64_t first = rows ? cmd::kSelectRow : cmd::kSelectColumn;
        d.add(first, [rows](Session& s) { return markByMenu(s, rows, kNoModifier, true); });
        d.add(first + 1, [rows](Session& s) { return markByMenu(s, rows, kShift, false); });
        d.add(first + 2, [rows](Session& s) { return markByMenu(s, rows, kCtrl, false); });
        d.add(first + 3, [rows](Session& s) { return markByMenu(s, rows, kShift | kCtrl, false); });
    }
    static_assert(cmd::kRowRange == cmd::kSelectRow + 1 && cmd::kRowToggle == cmd::kSelectRow + 2 &&
                  cmd::kRowSingleRange == cmd::kSelectRow + 3);
    static_assert(cmd::kColumnRange == cmd::kSelectColumn + 1 &&
                  cmd::kColumnToggle == cmd::kSelectColumn + 2 &&
                  cmd::kColumnSingleRange == cmd::kSelectColumn + 3);
    d.add(cmd::kSwitchPart, switchPart);
    const CursorKey keys[] = {CursorKey::Right, CursorKey::Left, CursorKey::Down,     CursorKey::Up,
                              CursorKey::End,   CursorKey::Home, CursorKey::PageDown, CursorKey::PageUp};
    for (int i = 0; i < 8; ++i) {
        const CursorKey key = keys[i];
        d.add(cmd::kMoveRight + i, [key](Session& s) {
            moveCursor(s, key);
            return Status();
        });
    }
}

}  // namespace tav
