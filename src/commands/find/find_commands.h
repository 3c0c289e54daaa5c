#pragma once
// Searching and replacing text in the table's fields ("Suchen", "Ersetzen", "Weitersuchen", "Anzahl").

#include <string>

#include "editor/session.h"

namespace tav {

// What "Suchen" and "Ersetzen" look for, as the find dialog last set it.
struct SearchOptions : FamilyState {
    std::string text;
    std::string replacement;
    bool matchCase = false;
    bool wholeWord = false;  // the whole field must equal the text
};

}  // namespace tav
