#pragma once
// The file menu's own operations: opening a table with its questions, and the name a temporary table
// gets.

#include <string>
#include <string_view>

namespace tav {

class Session;

// Loads a table file (layout 1) or a text layout, asking for the file first with ask; without a name
// and without ask a new table from the template. True when the table asked for was loaded or the new
// one created; a file that cannot be opened leaves a new table and gives false.
bool OpenTab(Session& session, int layout, bool ask, const std::string& name);

// The name "Tabelle temporär machen" gives the table for a macro's argument: "-" none ("NoName.tab"),
// "*text" text before the extension, "text*" text before the file name, any other text the new name;
// "*" inside text is a blank.
std::string temporaryName(std::string_view current, std::string_view argument);

}  // namespace tav
