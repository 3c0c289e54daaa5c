#pragma once
// The locks of the four grids: a locked grid's contents change only after the user agrees.

namespace tav {

class Session;

// True when grid (1 … 4; 0 for all four) is not locked, or when the user confirms "Das Gitter ist
// gesperrt. Aktion trotzdem ausführen?". Operations that change a grid's contents ask first.
bool GridEditable(Session& session, int grid);

}  // namespace tav
