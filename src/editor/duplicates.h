#pragma once
// The duplicate searches that marking and merging share, so that what "Doppelte Zeilenköpfe" or "Doppelte
// Spalten" marks is what the merge of the same name merges. Keys compare without letter case, as every
// sorted list of the program does: "Poa annua" and "poa annua" are one name.

#include <vector>

namespace tav {

class TEditBuffer;

// Items of one key: ascending, the first occurrence first. Groups come in the order of their first
// occurrences, and only keys held by two items or more make a group.
using DuplicateGroups = std::vector<std::vector<int>>;

// The rows of a part with the same name; in the header part the row type belongs to the key unless
// withType is false. Margins never count.
DuplicateGroups duplicateRows(const TEditBuffer& buffer, char part, bool withType);

// The releves with the same values in the given rows of a part. With skipEmpty, releves empty in all of
// these rows are nobody's duplicates.
DuplicateGroups duplicateColumns(const TEditBuffer& buffer, char part, const std::vector<int>& rows,
                                 bool skipEmpty);

}  // namespace tav
