#pragma once
// What the editing core asks of the command families while the user types, moves and looks: each family
// with something to add registers its part when the families are added to a session (an empty hook does
// nothing). The core never includes a family; this is the way back.

#include <functional>
#include <optional>
#include <string>

namespace tav {

class Session;

struct EditorHooks {
    // The check of the cell typed into before the cursor leaves it: false keeps the cursor there.
    std::function<bool(Session&)> checkPendingCell;
    // Text was typed into the species cell of releve col and row of grid 4.
    std::function<void(Session&, int col, int row)> entryTyped;
    // What the species margin shows for row instead of the statistics; nothing: the statistics.
    std::function<std::optional<std::string>(Session&, int row)> speciesMargin;
    // The cursor moved to another releve.
    std::function<void(Session&)> cursorMoved;
};

}  // namespace tav
