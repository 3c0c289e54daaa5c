// The commands of the grids' editing: undo and redo; copy, cut and delete of marked rows and releves
// (or of the cursor cell); new rows and releves; the cursor to a row or column number; complement and
// random choice of the marks.

#include <algorithm>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "commands/families.h"
#include "core/numbers.h"
#include "core/text.h"
#include "editor/command_support.h"
#include "editor/dispatch.h"
#include "editor/grid_control.h"
#include "editor/grid_locks.h"
#include "editor/menus/columns_ids.h"
#include "editor/menus/edit_ids.h"
#include "editor/menus/rows_ids.h"
#include "editor/session.h"
#include "env/dialogs.h"

namespace tav {

namespace {

// The row types in the order of the row-type dialogs.
constexpr std::string_view kHeaderTypes = "TIFPDZBUSLC";
constexpr std::string_view kSpeciesTypes = "AK";

constexpr int kMaxInserted = 1'000'000;

bool nameGrid(const Session& s) {
    return isNameGrid(s.cursor().grid);
}

// What a range in the active grid covers: the row names in the name grids, else the cells.
RangeColumns rangeColumns(const Session& s) {
    return nameGrid(s) ? RangeColumns::Names : RangeColumns::Cells;
}

// The positions a mark set names, or all others with complement.
std::vector<int> chosen(const TMenge& marks, int count, bool complement) {
    std::vector<int> out;
    if (!complement) {
        for (int i : marks.elements())
            if (i < count) out.push_back(i);
        return out;
    }
    for (int i = 0; i < count; ++i)
        if (!marks.Element(i)) out.push_back(i);
    return out;
}

// Copy (keep), cut (keep and remove) or delete (remove) the marked header rows, species rows and
// releves, or with complement all others; without marks the cursor cell. Everything is removed in one
// pass per part, so no index shifts under the removal.
Status cut(Session& s, bool remove, bool keep, bool complement, char mode = 'N') {
    if (remove && !GridEditable(s)) return Status::cancelled();
    TEditBuffer& b = s.buffer();
    if (b.CheckM()) {
        const TMenge header = b.MroK(), species = b.MroA(), releves = b.McoR();
        const bool rows = !header.empty() || !species.empty();
        const std::vector<int> headerRows =
            header.empty() ? std::vector<int>{} : chosen(header, b.GetRowCount('K'), complement);
        const std::vector<int> speciesRows =
            species.empty() ? std::vector<int>{} : chosen(species, b.GetRowCount('A'), complement);
        const std::vector<int> columns =
            releves.empty() ? std::vector<int>{} : chosen(releves, b.GetColCount(), complement);
        if (keep) {
            // Only what another program copies from now on replaces this clip.
            rememberClipboard(s);
            b.StartClip(rows ? 'K' : 'C');
            for (int r : headerRows) b.addClipLine(b.GetRow('K', r));
            for (int r : speciesRows) b.addClipLine(b.GetRow('A', r));
            for (int c : columns) b.addClipLine(b.GetCol(c));
        }
        if (remove) {
            b.DelRows('K', headerRows);
            b.DelRows('A', speciesRows);
            b.DelCols(columns);
            // The cursor goes where the first removed item was, within what is left.
            const std::vector<int>& first = !headerRows.empty() ? headerRows : speciesRows;
            if (!first.empty()) s.cursor().row = std::min(first.front(), b.GetRowCount(activePart(s)) - 1);
            if (!columns.empty()) s.cursor().col = std::min(columns.front(), b.GetColCount() - 1);
        }
        b.ClearM();
        return {};
    }
    if (complement) return {};
    // The selection, or the cursor cell; removing it clears the fields ('N') or closes the gap to the left
    // ('L') or upwards ('U').
    const char part = activePart(s);
    CellRect r = selectionOrCursor(s);
    if (r.top < 0 || r.bottom >= b.GetRowCount(part)) return {};
    if (!nameGrid(s) && (r.left < 0 || r.right >= b.GetColCount())) return {};
    if (keep) {
        rememberClipboard(s);
        b.StartClip('R');
    }
    const char deleteMode = !remove ? 'N' : mode == 'N' ? 'F' : mode;
    // A cleared cursor cell is checked before the cursor leaves it, as a typed one.
    if (remove && mode == 'N' && r.width() == 1 && r.height() == 1) {
        TVGrid& g = s.grid(s.cursor().grid.value_or(Grid::FieldNames));
        if (g.checkRow < 0) {
            g.checkCol = nameGrid(s) ? -1 : r.left;
            g.checkRow = r.top;
            g.checkStart = std::string(cellText(s, g.kind(), r.left, r.top));
        }
    }
    b.DelRange(part, rangeColumns(s), {r.left, r.top, r.right, r.bottom}, deleteMode, keep);
    b.ClearM();
    clearSelections(s);
    return {};
}

Status insertRows(Session& s, bool after) {
    if (!GridEditable(s)) return Status::cancelled();
    const std::optional<int> n = askWholeNumber(s, "Zeilen einfügen", "Anzahl eingeben", 1, 1, kMaxInserted);
    if (!n) return Status::cancelled();
    const char part = activePart(s);
    const int count = s.buffer().GetRowCount(part);
    const int at = std::clamp(s.cursor().row + (after ? 1 : 0), 0, count);
    s.buffer().InsRows(part, at, *n);
    s.buffer().ClearM();
    s.cursor().row = at;
    return {};
}

Status insertColumns(Session& s, bool after) {
    const Catalogue& cat = s.catalogue();
    if (nameGrid(s) || !s.cursor().grid) {
        s.ui().showError(cat.GetLangMsg("MsgOneCol"));
        return commandFailed();
    }
    if (!GridEditable(s)) return Status::cancelled();
    const std::optional<int> n =
        askWholeNumber(s, cat.GetLangMsg("MsgInsCol"), cat.GetLangMsg("MsgNumCol"), 1, 1, kMaxInserted);
    if (!n) return Status::cancelled();
    s.progress().setStatus("Spalte(n) einfügen ...");
    const int at = std::clamp(s.cursor().col + (after ? 1 : 0), 0, s.buffer().GetColCount());
    s.buffer().InsCols(at, *n);
    s.progress().hideStatus();
    s.buffer().ClearM();
    s.cursor().col = at;
    return {};
}

// "Zu Zeile Nr." and "Zu Spalte Nr.": the cursor to a 1-based row or releve of the active grid.
Status goTo(Session& s, bool row) {
    const TEditBuffer& b = s.buffer();
    const int count = row ? b.GetRowCount(activePart(s)) : b.GetColCount();
    if (!row && nameGrid(s)) return {};  // the name grids have one column
    const std::optional<int> n =
        askWholeNumber(s, "Cursor setzen", row ? "in Zeile" : "in Spalte",
                       (row ? s.cursor().row : s.cursor().col) + 1, 1, std::max(count, 1));
    if (!n) return Status::cancelled();
    (row ? s.cursor().row : s.cursor().col) = *n - 1;
    return {};
}

Status complement(Session& s, bool rows) {
    TEditBuffer& b = s.buffer();
    const MarkSet which = rows ? rowMarkSet(activePart(s)) : MarkSet::McoR;
    const int count = rows ? b.GetRowCount(activePart(s)) : b.GetColCount();
    TMenge inverted;
    if (count > 0) inverted.Fill(0, count - 1);
    for (int i : b.marks(which).elements()) inverted.Remove(i);
    b.setMarks(which, inverted);
    return {};
}

Status randomChoice(Session& s, bool rows) {
    TEditBuffer& b = s.buffer();
    const MarkSet which = rows ? rowMarkSet(activePart(s)) : MarkSet::McoR;
    const int count = rows ? b.GetRowCount(activePart(s)) : b.GetColCount();
    const std::optional<int> n = askWholeNumber(
        s, "Zahl eingeben", rows ? "Wieviele Zeilen?" : "Wieviele Spalten?", 1, 1, std::max(count, 1));
    if (!n) return Status::cancelled();
    TMenge m = b.marks(which);
    m.Zufallswahl(*n, count, s.random());
    b.setMarks(which, m);
    return {};
}

// 1 … n in order, or in a random order with each number drawn from those not yet used.
std::vector<int> numbers(Session& s, int n, bool random) {
    std::vector<int> out(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) out[static_cast<std::size_t>(i)] = i + 1;
    if (random)
        for (int i = n - 1; i > 0; --i)
            std::swap(out[static_cast<std::size_t>(i)],
                      out[static_cast<std::size_t>(s.random().below(static_cast<std::uint64_t>(i) + 1))]);
    return out;
}

// The releves of a header row that numbering writes: those in the header values' selection, or all.
std::vector<int> numberedCells(const Session& s, int row) {
    std::vector<int> out;
    for (int c = 0; c < s.buffer().GetColCount(); ++c)
        if (inSelection(s, Grid::HeaderValues, c, row)) out.push_back(c);
    return out;
}

Status numberRow(Session& s, bool random) {
    const int row = singleHeaderRow(s);
    if (row < 0) return commandFailed();
    if (!GridEditable(s, Grid::HeaderValues)) return Status::cancelled();
    TEditBuffer& b = s.buffer();
    const std::vector<int> cells = numberedCells(s, row);
    const std::vector<int> n = numbers(s, static_cast<int>(cells.size()), random);
    for (std::size_t i = 0; i < cells.size(); ++i) b.Put('K', std::to_string(n[i]), cells[i], row);
    if (!s.grid(Grid::HeaderValues).selOn) b.PutTyp('K', 'I', row);
    return {};
}

std::optional<std::int64_t> integerIn(std::string_view text) {
    return parseInteger(trimBlanks(text));
}

Status continueRow(Session& s) {
    const int row = singleHeaderRow(s);
    if (row < 0) return commandFailed();
    TEditBuffer& b = s.buffer();
    if (b.GetTyp('K', row) != 'I') {
        s.ui().showError("Falscher Zeilentyp: muss ganzzahlig sein.");
        return commandFailed();
    }
    if (!GridEditable(s, Grid::HeaderValues)) return Status::cancelled();
    const TVGrid& g = s.grid(Grid::HeaderValues);
    const int start = std::clamp(g.selOn ? g.sel.left : s.cursor().col, 0, b.GetColCount() - 1);
    std::int64_t next;
    int from;
    if (const auto v = integerIn(b.Get('K', start, row))) {
        next = *v + 1;
        from = start + 1;
    } else {
        std::int64_t largest = 0;
        for (int c = 0; c < start; ++c)
            if (const auto x = integerIn(b.Get('K', c, row))) largest = std::max(largest, *x);
        next = largest + 1;
        from = start;
    }
    for (int c = from; c < b.GetColCount(); ++c)
        if (inSelection(s, Grid::HeaderValues, c, row)) b.Put('K', std::to_string(next++), c, row);
    return {};
}

Status numberColumn(Session& s, bool random) {
    TEditBuffer& b = s.buffer();
    int col = -1;
    if (s.cursor().grid && !isNameGrid(*s.cursor().grid) && s.cursor().col >= 0 &&
        s.cursor().col < b.GetColCount())
        col = s.cursor().col;
    else if (b.McoR().Count() == 1)
        col = b.McoR().elements().front();
    if (col < 0) {
        s.ui().showError("Funktion nur für 1 Spalte verfügbar.");
        return commandFailed();
    }
    if (!GridEditable(s)) return Status::cancelled();
    const char part = activePart(s);
    const std::vector<int> n = numbers(s, b.GetRowCount(part), random);
    for (int r = 0; r < b.GetRowCount(part); ++r)
        b.Put(part, std::to_string(n[static_cast<std::size_t>(r)]), col, r);
    return {};
}

Status cumulative(Session& s) {
    TEditBuffer& b = s.buffer();
    const int row = b.MroK().Count() == 1 ? b.MroK().elements().front() : -1;
    if (row < 0 || !b.IsNumRow('K', row)) {
        s.ui().showError("Funktion nur für 1 numerische Kopfzeile verfügbar.");
        return commandFailed();
    }
    const std::optional<std::string> answer = askText(s, "Schwelle für Summe", "Zahl", "1");
    if (!answer) return Status::cancelled();
    const std::optional<double> threshold = parseNumber(trimBlanks(*answer));
    if (!threshold) {
        s.ui().showError("Schwelle für Summe: \"" + *answer + "\" ist keine Zahl.");
        s.macroAnswers().refuse();
        return commandFailed();
    }
    if (!GridEditable(s, Grid::HeaderValues)) return Status::cancelled();
    const int classRow = b.GetRowCount('K');
    b.InsRow('K', classRow);
    b.PutZl('K', "Klasse", classRow);
    b.PutTyp('K', 'I', classRow);
    double sum = 0;
    int number = 1;
    for (int c = 0; c < b.GetColCount(); ++c) {
        if (const auto v = parseNumber(trimBlanks(b.Get('K', c, row)))) {
            sum += *v;
            if (sum > *threshold) {
                ++number;
                sum = *v;
            }
        }
        b.Put('K', std::to_string(number), c, classRow);
    }
    return {};
}

// Today's date as dd.MM.yyyy or the time as hh:mm:ss, the form a date or time row reads.
Status insertNow(Session& s, bool date) {
    if (s.cursor().grid != Grid::HeaderValues) {
        s.ui().showError(std::string(date ? "Datum" : "Zeit") +
                         " einsetzen: nur in den Kopfdaten (Gitter 2).");
        return commandFailed();
    }
    TEditBuffer& b = s.buffer();
    if (s.cursor().row < 0 || s.cursor().row >= b.GetRowCount('K') || s.cursor().col < 0 ||
        s.cursor().col >= b.GetColCount())
        return commandFailed();
    if (b.GetTyp('K', s.cursor().row) != (date ? 'D' : 'Z') &&
        AskYesNoCancel(s.ui(), s.catalogue().GetLangMsg(date ? "MsgNoDate" : "MsgNoTime")) != 'Y')
        return Status::cancelled();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    if (date)
        std::strftime(text, sizeof text, "%d.%m.%Y", &local);
    else
        std::strftime(text, sizeof text, "%H:%M:%S", &local);
    b.Put('K', text, s.cursor().col, s.cursor().row);
    return {};
}

Status setRowType(Session& s) {
    TEditBuffer& b = s.buffer();
    const char part = activePart(s);
    const std::string_view types = part == 'K' ? kHeaderTypes : kSpeciesTypes;
    const TMenge marked = b.marks(rowMarkSet(part));
    std::vector<int> rows = marked.elements();
    if (rows.empty()) {
        if (s.cursor().row < 0 || s.cursor().row >= b.GetRowCount(part)) return commandFailed();
        rows.push_back(s.cursor().row);
    }
    const std::size_t current = types.find(b.GetTyp(part, rows.front()));
    int choice = current == std::string_view::npos ? 0 : static_cast<int>(current);
    if (!TRadioDlg::Execute(s.ui(), s.catalogue(), part == 'K' ? "DlgZlTypK" : "DlgZlTypA", "", "", choice))
        return Status::cancelled();
    if (choice < 0 || choice >= static_cast<int>(types.size())) return commandFailed();
    for (int r : rows) b.PutTyp(part, types[static_cast<std::size_t>(choice)], r);
    b.ClearM();
    return {};
}

// Fills a column ('C') or a row ('R') of the active part with the text of the cursor cell; with marked
// releves (rows), each marked one with its own first value.
Status fill(Session& s, bool columns) {
    if (!GridEditable(s)) return Status::cancelled();
    TEditBuffer& b = s.buffer();
    char part = activePart(s);
    const TVGrid& g = s.grid(s.cursor().grid.value_or(Grid::FieldNames));
    if (g.selOn && !nameGrid(s)) {
        // Each selected column from its top cell down, or each selected row from its leftmost cell.
        const CellRect r = g.sel;
        for (int c = r.left; c <= r.right; ++c)
            for (int row = r.top; row <= r.bottom; ++row) {
                const std::string first(columns ? b.Get(part, c, r.top) : b.Get(part, r.left, row));
                b.Put(part, first, c, row);
            }
        return {};
    }
    if (columns) {
        const std::vector<int> marked = b.McoR().elements();
        if (marked.empty()) {
            if (nameGrid(s) || s.cursor().col < 0 || s.cursor().col >= b.GetColCount())
                return commandFailed();
            const std::string text(b.Get(part, s.cursor().col, s.cursor().row));
            for (int r = 0; r < b.GetRowCount(part); ++r) b.Put(part, text, s.cursor().col, r);
            return {};
        }
        const char answer = AskYesNoCancel(s.ui(), s.catalogue().GetLangMsg("MsgHeadOrAb"));
        if (answer != 'Y' && answer != 'N') return Status::cancelled();
        part = answer == 'Y' ? 'K' : 'A';
        for (int c : marked) {
            const std::string first(b.Get(part, c, 0));
            for (int r = 1; r < b.GetRowCount(part); ++r) b.Put(part, first, c, r);
        }
        return {};
    }
    const std::vector<int> marked = b.marks(rowMarkSet(part)).elements();
    if (marked.empty()) {
        if (nameGrid(s) || s.cursor().row < 0 || s.cursor().row >= b.GetRowCount(part))
            return commandFailed();
        const std::string text(b.Get(part, s.cursor().col, s.cursor().row));
        for (int c = 0; c < b.GetColCount(); ++c) b.Put(part, text, c, s.cursor().row);
        return {};
    }
    for (int r : marked) {
        const std::string first(b.Get(part, 0, r));
        for (int c = 1; c < b.GetColCount(); ++c) b.Put(part, first, c, r);
    }
    return {};
}

// Pastes the clip: whole rows before the first marked row of the part (before the cursor row when none
// is marked), releves before the first marked releve (the cursor's), a range of fields at the cursor
// cell, overwriting ('N') or shifting what is there right ('R') or down ('D'). Pasted rows and releves
// come out marked.
Status paste(Session& s, char mode) {
    if (!GridEditable(s, s.cursor().grid)) return Status::cancelled();
    checkClipboard(s);
    TEditBuffer& b = s.buffer();
    const char kind = b.GetClipStatus();
    const char part = activePart(s);
    if (kind == 'K' || kind == 'C') {
        if (mode != 'N') {
            s.ui().showError(s.catalogue().GetLangMsg("MsgNoFields"));
            return commandFailed();
        }
        const int lines = static_cast<int>(b.clipBuffer().size()) - 1;
        const TMenge& rows = b.marks(rowMarkSet(part));
        const int pr = rows.empty() ? std::max(s.cursor().row, 0) : rows.elements().front();
        const int pc = b.McoR().empty() ? std::max(s.cursor().col, 0) : b.McoR().elements().front();
        if (kind == 'C' && nameGrid(s)) {
            s.ui().showError(s.catalogue().GetLangMsg("MsgOneCol"));
            return commandFailed();
        }
        b.ClearM();
        b.Paste(part, rangeColumns(s), mode, pc, pr, s.progress());
        TMenge pasted;
        if (lines > 0) pasted.Fill(kind == 'K' ? pr : pc, (kind == 'K' ? pr : pc) + lines - 1);
        b.setMarks(kind == 'K' ? rowMarkSet(part) : MarkSet::McoR, pasted);
        return {};
    }
    if (kind != 'R') return {};
    const CellRect at = selectionOrCursor(s);
    b.ClearM();
    clearSelections(s);
    b.Paste(part, rangeColumns(s), mode, std::max(at.left, 0), std::max(at.top, 0), s.progress());
    return {};
}

// Empty fields pasted shifting right or down: as many as the selection holds, or one at the cursor.
Status newFields(Session& s, char mode) {
    if (!GridEditable(s)) return Status::cancelled();
    TEditBuffer& b = s.buffer();
    const CellRect r = selectionOrCursor(s);
    b.StartClip('R');
    for (int row = r.top; row <= r.bottom; ++row)
        b.addClipLine(std::string(static_cast<std::size_t>(r.width() - 1), ';'));
    return paste(s, mode);
}

enum class Direction { Left, Right, Up, Down };

// Walks from the cursor cell to the next cell that holds a text (or, with differing, another text than
// the cursor cell): left and right in reading order (each row's name, then its releves, then the next
// row), up and down along the column. With marked releves (rows), left and right (up and down) go to the
// next marked one instead. At an end of the table or column the user decides whether to go on from the
// other end.
Status nextEntry(Session& s, Direction dir, bool differing) {
    const TEditBuffer& b = s.buffer();
    const char part = activePart(s);
    const int rows = b.GetRowCount(part), cols = b.GetColCount();
    if (rows == 0 || s.cursor().row < 0 || s.cursor().row >= rows) return {};
    const bool across = dir == Direction::Left || dir == Direction::Right;
    const int step = dir == Direction::Right || dir == Direction::Down ? 1 : -1;
    // A cell as one number: in reading order across, the row along a column.
    const int width = cols + 1;  // the name, then the releves
    const int startCol = nameGrid(s) ? -1 : std::clamp(s.cursor().col, 0, cols - 1);
    const long long total = across ? static_cast<long long>(rows) * width : rows;
    const long long start =
        across ? static_cast<long long>(s.cursor().row) * width + startCol + 1 : s.cursor().row;
    auto cellOf = [&](long long k) {
        return across ? std::pair<int, int>{static_cast<int>(k % width) - 1, static_cast<int>(k / width)}
                      : std::pair<int, int>{startCol, static_cast<int>(k)};
    };
    auto text = [&](long long k) {
        const auto [c, r] = cellOf(k);
        return c < 0 ? b.GetZl(part, r) : b.Get(part, c, r);
    };
    const TMenge& markedCols = b.McoR();
    const TMenge& markedRows = b.marks(rowMarkSet(part));
    const bool byMarks = across ? !markedCols.empty() : !markedRows.empty();
    const std::string first(text(start));
    auto stopsAt = [&](long long k) {
        const auto [c, r] = cellOf(k);
        if (byMarks) return across ? c >= 0 && markedCols.Element(c) : markedRows.Element(r);
        const std::string_view t = text(k);
        return differing ? t != first : !trimBlanks(t).empty();
    };
    long long k = start;
    for (long long walked = 0; walked < total; ++walked) {
        k += step;
        if (k < 0 || k >= total) {
            const char* key =
                across ? (step > 0 ? "MsgEndTab" : "MsgBeginTab") : (step > 0 ? "MsgEndCol" : "MsgBeginCol");
            if (AskYesNoCancel(s.ui(), s.catalogue().GetLangMsg(key)) != 'Y') return Status::cancelled();
            k = step > 0 ? 0 : total - 1;
        }
        if (k == start) return {};
        if (!stopsAt(k)) continue;
        const auto [c, r] = cellOf(k);
        const bool names = c < 0;
        s.cursor().grid = gridOf(part, names);
        if (!names) s.cursor().col = c;
        s.cursor().row = r;
        return {};
    }
    return {};
}

}  // namespace

void addGridCommands(Dispatcher& d) {
    d.add(cmd::kUndo, [](Session& s) {
        if (!s.undoList().undo()) s.ui().showInfo(s.catalogue().GetLangMsg("MsgNoUndo"));
        return Status();
    });
    d.add(cmd::kRedo, [](Session& s) {
        if (!s.undoList().redo()) s.ui().showInfo(s.catalogue().GetLangMsg("MsgNoRedo"));
        return Status();
    });
    d.add(cmd::kCopy, [](Session& s) { return cut(s, false, true, false); });
    d.add(cmd::kCut, [](Session& s) { return cut(s, true, true, false); });
    d.add(cmd::kDelete, [](Session& s) { return cut(s, true, false, false); });
    d.add(cmd::kCopyComplement, [](Session& s) { return cut(s, false, true, true); });
    d.add(cmd::kCutComplement, [](Session& s) { return cut(s, true, true, true); });
    d.add(cmd::kDeleteComplement, [](Session& s) { return cut(s, true, false, true); });
    d.add(cmd::kDeleteLeft, [](Session& s) { return cut(s, true, false, false, 'L'); });
    d.add(cmd::kDeleteUp, [](Session& s) { return cut(s, true, false, false, 'U'); });
    d.add(cmd::kCutLeft, [](Session& s) { return cut(s, true, true, false, 'L'); });
    d.add(cmd::kCutUp, [](Session& s) { return cut(s, true, true, false, 'U'); });
    d.add(cmd::kRowsBefore, [](Session& s) { return insertRows(s, false); });
    d.add(cmd::kRowsAfter, [](Session& s) { return insertRows(s, true); });
    d.add(cmd::kColsBefore, [](Session& s) { return insertColumns(s, false); });
    d.add(cmd::kColsAfter, [](Session& s) { return insertColumns(s, true); });
    d.add(cmd::kToRow, [](Session& s) { return goTo(s, true); });
    d.add(cmd::kToColumn, [](Session& s) { return goTo(s, false); });
    d.add(cmd::kRowComplement, [](Session& s) { return complement(s, true); });
    d.add(cmd::kColComplement, [](Session& s) { return complement(s, false); });
    d.add(cmd::kRowRandom, [](Session& s) { return randomChoice(s, true); });
    d.add(cmd::kColRandom, [](Session& s) { return randomChoice(s, false); });
    d.add(cmd::kNumberRow, [](Session& s) { return numberRow(s, false); });
    d.add(cmd::kRandomRow, [](Session& s) { return numberRow(s, true); });
    d.add(cmd::kContinueRow, continueRow);
    d.add(cmd::kCumulative, cumulative);
    d.add(cmd::kNumberColumn, [](Session& s) { return numberColumn(s, false); });
    d.add(cmd::kRandomColumn, [](Session& s) { return numberColumn(s, true); });
    d.add(cmd::kPaste, [](Session& s) { return paste(s, 'N'); });
    d.add(cmd::kPasteRight, [](Session& s) { return paste(s, 'R'); });
    d.add(cmd::kPasteDown, [](Session& s) { return paste(s, 'D'); });
    d.add(cmd::kNewRight, [](Session& s) { return newFields(s, 'R'); });
    d.add(cmd::kNewDown, [](Session& s) { return newFields(s, 'D'); });
    const Direction directions[] = {Direction::Left, Direction::Right, Direction::Up, Direction::Down};
    for (int i = 0; i < 4; ++i) {
        const Direction dir = directions[i];
        d.add(cmd::kNextLeft + i, [dir](Session& s) { return nextEntry(s, dir, false); });
        d.add(cmd::kDifferingLeft + i, [dir](Session& s) { return nextEntry(s, dir, true); });
    }
    d.add(cmd::kRowType, setRowType);
    d.add(cmd::kFillRows, [](Session& s) { return fill(s, false); });
    d.add(cmd::kFillColumns, [](Session& s) { return fill(s, true); });
    d.add(cmd::kInsertDate, [](Session& s) { return insertNow(s, true); });
    d.add(cmd::kInsertTime, [](Session& s) { return insertNow(s, false); });
}

}  // namespace tav
