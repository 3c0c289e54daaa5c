#include "editor/evaluation_support.h"

#include <algorithm>

#include "core/numbers.h"
#include "core/text.h"
#include "editor/command_support.h"
#include "editor/session.h"
#include "env/dialogs.h"

namespace tav {

namespace {

// The row a pair-list field names: its number counted from 1 before the first blank.
std::optional<int> rowOfField(const TEditBuffer& b, std::string_view field) {
    field = trimBlanks(field);
    const auto n = parseInteger(field.substr(0, field.find(' ')));
    if (!n || *n < 1 || *n > b.GetRowCount('K')) return std::nullopt;
    return static_cast<int>(*n - 1);
}

}  // namespace

std::vector<MarkedRow> markedRows(const TEditBuffer& b, char onlyPart) {
    std::vector<MarkedRow> rows;
    for (const char part : {'K', 'A'}) {
        if (onlyPart && part != onlyPart) continue;
        for (int r : (part == 'K' ? b.MroK() : b.MroA()).elements()) rows.push_back({part, r});
    }
    return rows;
}

bool enoughMarkedRows(Session& s, std::size_t marked, std::size_t least) {
    if (marked >= std::max<std::size_t>(least, 1)) return true;
    s.ui().showInfo(s.catalogue().GetLangMsg(marked == 0 ? "MsgNoRowsM" : "MsgFewRowsM"));
    return false;
}

double headerNumber(const TEditBuffer& b, int col, int row) {
    const auto v = parseNumber(trimBlanks(b.Get('K', col, row)));
    return v ? *v : kMissing;
}

std::optional<double> askMinimum(Session& s, std::string_view caption) {
    const auto answer = askText(s, caption, "Minimaler Wert", "0");
    if (!answer) return std::nullopt;
    const auto minimum = parseNumber(trimBlanks(*answer));
    if (!minimum) s.ui().showError("\"" + *answer + "\" ist keine Zahl.");
    return minimum;
}

bool askStatOptions(Session& s, StatChoice& c) {
    if (c.selection.on(23)) {
        int rule = 0;
        if (!TRadioDlg::Execute(s.ui(), s.catalogue(), "DlgNaOpts", "", "", rule)) return false;
        c.selection.setNaRule(static_cast<char>('0' + std::clamp(rule, 0, 2)));
    }
    if (c.selection.on(24)) {
        const auto answer = askText(s, "bitte 2 Werte eingeben",
                                    "Stichprobenz. / Konfidenzint. (%) Std=68.27, 2 Std=95.45", "1000 68.27");
        if (!answer) return false;
        std::vector<std::string> words;
        for (const std::string& w : splitFields(*answer, " "))
            if (!w.empty()) words.push_back(w);
        const auto n = words.size() > 0 ? parseInteger(words[0]) : std::nullopt;
        const auto p = words.size() > 1 ? parseNumber(words[1]) : std::nullopt;
        if (!n || *n < 1 || *n > 1000000 || !p || *p <= 0 || *p >= 100) {
            s.ui().showError(
                "Bitte eine Anzahl Stichproben (1 bis 1000000) und ein Konfidenzintervall zwischen 0 und 100 "
                "% eingeben.");
            return false;
        }
        c.nconf = static_cast<int>(*n);
        c.pconf = *p;
        c.selection.set(33, '1');
    }
    return true;
}

std::vector<int> askCategoryRows(Session& s) {
    const TEditBuffer& b = s.buffer();
    std::vector<std::string> names;
    for (int r = 0; r < b.GetRowCount('K'); ++r) names.emplace_back(b.GetZl('K', r));
    int current = 0;
    std::vector<int> rows;
    if (!TListDlg::Execute(s.ui(), "Kategorien (Straten) angeben", names, true, current, &rows)) return {};
    if (rows.empty() && current >= 0 && current < b.GetRowCount('K')) rows.push_back(current);
    return rows;
}

std::optional<std::string> askTestSelection(Session& s, int mode) {
    static constexpr const char* kTests[][2] = {
        {"DlgTestZero1", "DlgTestZero2"}, {"DlgTestCat1", "DlgTestCat2"}, {"DlgTestCor1", "DlgTestCor2"}};
    static constexpr const char* kResampling[][2] = {{"DlgTestResampZ1", "DlgTestResampZ2"},
                                                     {"DlgTestResampCat1", "DlgTestResampCat2"},
                                                     {"DlgTestResampC1", "DlgTestResampC2"}};
    std::string tests;
    if (!TDCheckDlg::Execute(s.ui(), s.catalogue(), kTests[mode][0], kTests[mode][1], "", tests))
        return std::nullopt;
    std::string part1 = tests;
    part1.resize(20, '0');
    std::string part2(10, '0');
    const int randomPos = mode == 2 ? 4 : 2;
    if (part1[static_cast<std::size_t>(randomPos)] == '1' ||
        part1[static_cast<std::size_t>(randomPos + 1)] == '1') {
        std::string resampling = "100010";
        if (!TDCheckDlg::Execute(s.ui(), s.catalogue(), kResampling[mode][0], kResampling[mode][1], "",
                                 resampling))
            return std::nullopt;
        part2 = resampling;
        part2.resize(10, '0');
    }
    return part1 + part2;
}

std::optional<std::vector<std::pair<int, int>>> askRowPairs(Session& s) {
    TEditBuffer& b = s.buffer();
    const std::vector<int> marked = b.MroK().elements();
    if (!enoughMarkedRows(s, marked.size(), 2)) return std::nullopt;
    const std::size_t half = marked.size() / 2;
    auto field = [&](int r) { return std::to_string(r + 1) + " " + std::string(b.GetZl('K', r)); };
    std::vector<std::string> lines;
    for (std::size_t k = 0; k < marked.size() - half; ++k)
        lines.push_back(k < half ? field(marked[k]) + ";" + field(marked[half + k])
                                 : field(marked[half + k]));
    std::string res;
    if (!TGridDlg::Execute(s.ui(), "Zeilenpaare", lines, 24, res)) return std::nullopt;
    std::vector<std::pair<int, int>> pairs;
    for (const std::string& line : lines) {
        const std::vector<std::string> f = splitFields(line);
        if (f.size() < 2 || trimBlanks(f[0]).empty() || trimBlanks(f[1]).empty()) continue;
        const auto x = rowOfField(b, f[0]), y = rowOfField(b, f[1]);
        if (!x || !y || *x == *y) continue;
        pairs.emplace_back(*x, *y);
    }
    b.setMarks(MarkSet::MroK, TMenge());
    for (const std::pair<int, int>& p : pairs) {
        b.mark(MarkSet::MroK, p.first);
        b.mark(MarkSet::MroK, p.second);
    }
    return pairs;
}

}  // namespace tav
