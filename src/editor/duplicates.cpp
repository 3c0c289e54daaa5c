#include "editor/duplicates.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "core/text.h"
#include "table/edit_buffer.h"

namespace tav {

namespace {

// The groups of two or more, in their order.
DuplicateGroups shared(DuplicateGroups all) {
    DuplicateGroups out;
    for (auto& g : all)
        if (g.size() > 1) out.push_back(std::move(g));
    return out;
}

// Gathers items by key: the group of a key seen before grows, a new key opens a group.
class Grouping {
  public:
    void add(std::string key, int item) {
        const auto [at, fresh] = groupOf_.try_emplace(std::move(key), all_.size());
        if (fresh)
            all_.push_back({item});
        else
            all_[at->second].push_back(item);
    }
    // The groups of two or more, in the order of their first items.
    DuplicateGroups groups() && { return shared(std::move(all_)); }

  private:
    std::unordered_map<std::string, std::size_t> groupOf_;
    DuplicateGroups all_;
};

bool sameText(std::string_view a, std::string_view b) {
    return a == b || upperCaseOnly(a) == upperCaseOnly(b);
}

}  // namespace

DuplicateGroups duplicateRows(const TEditBuffer& b, char part, bool withType) {
    Grouping g;
    for (int r = 0; r < b.GetRowCount(part); ++r) {
        std::string key = upperCaseOnly(b.GetZl(part, r));
        if (part == 'K' && withType) key.insert(key.begin(), b.GetTyp(part, r));
        g.add(std::move(key), r);
    }
    return std::move(g).groups();
}

DuplicateGroups duplicateColumns(const TEditBuffer& b, char part, const std::vector<int>& rows,
                                 bool skipEmpty) {
    // One pass over the filled cells of the rows: per releve a hash of (row, text without letter case)
    // in row order and whether it holds anything there. Releves of one hash are then compared cell by
    // cell, so a collision never merges two releves.
    std::vector<char> isReference(static_cast<std::size_t>(std::max(b.GetRowCount(part), 0)), 0);
    for (int r : rows)
        if (r >= 0 && static_cast<std::size_t>(r) < isReference.size())
            isReference[static_cast<std::size_t>(r)] = 1;
    const auto cols = static_cast<std::size_t>(std::max(b.GetColCount(), 0));
    std::vector<std::uint64_t> hash(cols, 1469598103934665603ull);
    std::vector<char> filled(cols, 0);
    b.forEachFilled(part, [&](const FilledCell& cell) {
        if (!isReference[static_cast<std::size_t>(cell.row)]) return;
        std::uint64_t& h = hash[static_cast<std::size_t>(cell.col)];
        h = (h ^ static_cast<std::uint64_t>(cell.row)) * 1099511628211ull;
        for (const char ch : upperCaseOnly(cell.text))
            h = (h ^ static_cast<unsigned char>(ch)) * 1099511628211ull;
        h = (h ^ ';') * 1099511628211ull;
        filled[static_cast<std::size_t>(cell.col)] = 1;
    });
    auto same = [&](int x, int y) {
        for (int r : rows)
            if (!sameText(b.Get(part, x, r), b.Get(part, y, r))) return false;
        return true;
    };
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> byHash;  // groups of each hash
    DuplicateGroups all;
    for (int c = 0; c < b.GetColCount(); ++c) {
        if (skipEmpty && !filled[static_cast<std::size_t>(c)]) continue;
        std::vector<std::size_t>& candidates = byHash[hash[static_cast<std::size_t>(c)]];
        bool placed = false;
        for (std::size_t g : candidates)
            if (same(all[g].front(), c)) {
                all[g].push_back(c);
                placed = true;
                break;
            }
        if (!placed) {
            candidates.push_back(all.size());
            all.push_back({c});
        }
    }
    return shared(std::move(all));
}

}  // namespace tav
