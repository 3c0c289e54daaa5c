#pragma once
// The locks of the four grids: a locked grid's contents change only after the user agrees.

#include <optional>

#include "editor/tv_grid.h"

namespace tav {

class Session;

// True when grid (all four when none is given) is not locked, or when the user confirms "Das Gitter ist
// gesperrt. Aktion trotzdem ausführen?". Operations that change a grid's contents ask first.
bool GridEditable(Session& session, std::optional<Grid> grid = std::nullopt);

}  // namespace tav
