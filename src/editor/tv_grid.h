#pragma once
// TVGrid: what one of the four editor grids keeps of its own, without any toolkit. Grid 1 shows the
// header row names, grid 2 the header data, grid 3 the species names and grid 4 the species data; odd
// grids have a single column (the names), grids 1 and 2 show the header part ('K'), 3 and 4 the species
// part ('A'). The cells themselves are never copied here: the desktop draws them from the table.
//
// What a grid keeps: the last cell its cursor stood on (compared with the table when an edit is
// committed), the text of its in-place editor while the user types, its selection rectangle, the cell
// of the pen and how many rows and columns it shows completely. The operations on the grids are in
// grid_control.h.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "table/table_codes.h"

namespace tav {

// The four grids of the editor. Their numbers 1 … 4 are what the recorded cursor, the macro variables
// and the batch runner's options write; they become a Grid where they are read (gridFromNumber) and a
// number again only where they are written (gridNumber).
enum class Grid : int {
    FieldNames = 1,    // the names of the header rows
    HeaderValues = 2,  // the header rows' cells
    SpeciesNames = 3,  // the names of the species rows
    Covers = 4,        // the species rows' cells
};

inline constexpr std::array<Grid, 4> kAllGrids{Grid::FieldNames, Grid::HeaderValues, Grid::SpeciesNames,
                                               Grid::Covers};

constexpr int gridNumber(Grid g) {
    return static_cast<int>(g);
}
// 0 while no grid is active.
constexpr int gridNumber(std::optional<Grid> g) {
    return g ? gridNumber(*g) : 0;
}
// Nothing for 0 (no grid entered yet) and any other number.
constexpr std::optional<Grid> gridFromNumber(std::int64_t n) {
    if (n < 1 || n > 4) return std::nullopt;
    return static_cast<Grid>(n);
}
// 0 … 3, for arrays of the four grids.
constexpr std::size_t gridIndex(Grid g) {
    return static_cast<std::size_t>(g) - 1;
}
// The part of the table a grid shows.
constexpr Area gridArea(Grid g) {
    return g == Grid::FieldNames || g == Grid::HeaderValues ? Area::Header : Area::Species;
}
// The same as the table buffer's part letter: 'K' header, 'A' species.
constexpr char gridPart(Grid g) {
    return areaCode(gridArea(g));
}
// The header part's grids.
constexpr bool isHeaderGrid(Grid g) {
    return gridArea(g) == Area::Header;
}
// Grids 1 and 3 show the row names only, one column.
constexpr bool isNameGrid(Grid g) {
    return g == Grid::FieldNames || g == Grid::SpeciesNames;
}
// The same for the active grid, which may be none: none is neither.
constexpr bool isNameGrid(std::optional<Grid> g) {
    return g && isNameGrid(*g);
}
constexpr bool isSpeciesGrid(std::optional<Grid> g) {
    return g && !isHeaderGrid(*g);
}
// The grid of a part, its names or its cells.
constexpr Grid gridOf(Area part, bool names) {
    if (part == Area::Header) return names ? Grid::FieldNames : Grid::HeaderValues;
    return names ? Grid::SpeciesNames : Grid::Covers;
}
constexpr Grid gridOf(char part, bool names) {
    return gridOf(part == 'K' ? Area::Header : Area::Species, names);
}
// The name grid and the data grid beside a grid.
constexpr Grid nameGridOf(Grid g) {
    return gridOf(gridArea(g), true);
}
constexpr Grid dataGridOf(Grid g) {
    return gridOf(gridArea(g), false);
}
// The grid of the same kind in the other part (names to names, cells to cells).
constexpr Grid otherPartGrid(Grid g) {
    return gridOf(isHeaderGrid(g) ? Area::Species : Area::Header, isNameGrid(g));
}

// A rectangle of cells in visible table positions, corners included.
struct CellRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool contains(int col, int row) const {
        return col >= left && col <= right && row >= top && row <= bottom;
    }
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
    // The smallest rectangle holding both corners.
    static CellRect spanning(int c1, int r1, int c2, int r2) {
        return {std::min(c1, c2), std::min(r1, r2), std::max(c1, c2), std::max(r1, r2)};
    }
    bool operator==(const CellRect&) const = default;
};

class TVGrid {
  public:
    explicit TVGrid(Grid kind = Grid::FieldNames) : kind_(kind) {}

    Grid kind() const { return kind_; }
    // The part of the table the grid shows: 'K' header, 'A' species.
    char area() const { return gridPart(kind_); }
    // Grids 1 and 3 show row names only.
    bool names() const { return isNameGrid(kind_); }

    // The cell the cursor was last placed on (releve, row; the releve is -1 in a name grid), -1 when
    // the grid never had the cursor.
    int oldCol = -1;
    int oldRow = -1;

    // The text of the in-place editor while it differs from the table; committing writes it.
    std::optional<std::string> editText;
    // Caret keys move inside the text instead of moving the cursor (F2).
    bool insideEditor = false;
    // The cell text when the grid was left; Esc brings it back.
    std::string escText;

    // The selection rectangle and its anchor cell, in table positions.
    bool selOn = false;
    CellRect sel;
    CellRect selStart;

    // The cell typed into since the cursor came to it, checked before the cursor may leave it (-1 when
    // none), and the value it had before.
    int checkCol = -1;
    int checkRow = -1;
    std::string checkStart;

    // The cell last clicked in pen mode (-1 when none).
    int penCol = -1;
    int penRow = -1;

    // Rows and releves the grid shows completely, as the desktop last measured them (at least 1).
    int visibleRows = 20;
    int visibleCols = 10;

    // The clipboard is compared with the last text seen when the focus frame is drawn next.
    bool checkClip = false;

  private:
    Grid kind_;
};

}  // namespace tav
