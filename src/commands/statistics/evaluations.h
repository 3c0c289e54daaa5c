#pragma once
// What the files of the statistics family share: the statistics of releves over rows and the row tests
// of "Zeilen auswerten". What other families ask the same way is in editor/evaluation_support.h.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/stat_params.h"
#include "core/status.h"
#include "editor/evaluation_support.h"

namespace tav {

class Session;
class TEditBuffer;

// The parameters for "Spaltenweise auswerten" (only the basic operations with basicOnly); nothing when
// cancelled, when nothing is chosen, or when the weighted ones were chosen and the user refused to go
// on without them.
std::optional<StatChoice> askColumnStatistics(Session& session, bool basicOnly);
// The parameters of each releve over rows of part as new header rows named by their labels + suffix;
// the number of "NA" written, or -1 when Esc stopped it before the table changed.
std::int64_t applyColumnStatistics(Session& session, char part, const std::vector<int>& rows,
                                   const StatChoice& choice, std::string_view suffix);

// "Zeilen auswerten" answers 7 (association of pairs of rows), 8 (against 0) and 9 (against the rest).
Status runRowTest(Session& session, int answer);

}  // namespace tav
