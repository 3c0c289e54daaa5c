#pragma once
// Saving the table with its file dialog (which a macro answers), the question whether unsaved changes
// are to be saved that every command asks before it replaces or leaves the table, and the file history.

#include <string>
#include <string_view>

#include "core/status.h"

namespace tav {

class Session;

// Writes the table, asking for the name with saveAs or when it has none. Ok when it was written;
// cancelled when the user cancelled the file dialog or declined to overwrite; failed (after the message)
// when it could not be written.
Status SaveTab(Session& session, bool saveAs);
// Asks whether unsaved changes are to be saved; ok when the caller may replace or discard the table,
// cancelled when the user cancelled the question or the save, failed when the save failed.
Status CheckSaved(Session& session);

// The file history, most recent first: the current table goes to its top (unless it has no name).
void PutFileHist(Session& session);
// The n-th entry that is not empty, from 1; with shorten, a path of more than 32 characters becomes its
// first folder, "/.../" and the file name. Empty when there is no such entry.
std::string GetFileHist(const Session& session, int n, bool shorten);

}  // namespace tav
