#pragma once
// The file menu's own operations: opening a table with its questions, and the name a temporary table
// gets.

#include <string>
#include <string_view>

#include "core/status.h"

namespace tav {

class Session;

// Loads a table file (layout 1) or a text layout, asking for the file first with ask; without a name
// and without ask a new table from the template. Ok when the table asked for was loaded or the new one
// created; cancelled when the user cancelled a question on the way (the table is then the one before,
// or a new one when the cancelled question was the delimiter of a text file); a file that cannot be
// opened leaves a new table and fails.
Status OpenTab(Session& session, int layout, bool ask, const std::string& name);

// The name "Tabelle temporär machen" gives the table for a macro's argument: "-" none ("NoName.tab"),
// "*text" text before the extension, "text*" text before the file name, any other text the new name;
// "*" inside text is a blank.
std::string temporaryName(std::string_view current, std::string_view argument);

}  // namespace tav
