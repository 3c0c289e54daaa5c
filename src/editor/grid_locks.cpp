#include "editor/grid_locks.h"

#include "editor/session.h"
#include "env/dialogs.h"

namespace tav {

bool GridEditable(Session& session, std::optional<Grid> grid) {
    bool locked = false;
    for (Grid g : kAllGrids)
        if ((!grid || grid == g) && session.view().locked(g)) locked = true;
    if (!locked) return true;
    return AskYesNoCancel(session.ui(), "Das Gitter ist gesperrt. Aktion trotzdem ausführen?") == 'Y';
}

}  // namespace tav
