#include "editor/grid_locks.h"

#include "editor/session.h"
#include "env/dialogs.h"

namespace tav {

bool GridEditable(Session& session, int grid) {
    bool locked = false;
    for (int g = 1; g <= 4; ++g)
        if ((grid == 0 || grid == g) && session.view().gridLocked[static_cast<std::size_t>(g - 1)])
            locked = true;
    if (!locked) return true;
    return AskYesNoCancel(session.ui(), "Das Gitter ist gesperrt. Aktion trotzdem ausführen?") == 'Y';
}

}  // namespace tav
