// Merging rows and releves: groups into their first item, the formats, the question about invalid covers
// (answered before anything changes), one undo step.

#include <gtest/gtest.h>

#include "editor/command_registry.h"
#include "editor/menus/columns_ids.h"
#include "editor/menus/rows_ids.h"
#include "support/editor_fixture.h"
#include "support/test_paths.h"

namespace tav {
namespace {

struct Merging : ::testing::Test, testing::EditorFixture {};

using Lines = std::vector<std::string>;

TEST_F(Merging, MarkedRowsTogetherOrPairwise) {
    openLines({"T;Ort;;a;b;c", "A;r1;;1;;", "A;r2;;;2;", "A;r3;;3;;4", "A;r4;;;;5"});
    // Pairwise: the first half with the second, 1+3 and 2+4; the first value stays, empty ones are filled.
    for (int r = 0; r < 4; ++r) session.buffer().mark(MarkSet::MroA, r);
    // A locked grid asks first; "No" leaves the table alone.
    session.view().gridLocked[3] = true;
    ui.addToken("N");
    ASSERT_TRUE(execute(cmd::kPairwise, Grid::SpeciesNames).isCancelled());
    EXPECT_EQ(rowLines('A').size(), 4u);
    ui.addToken("Y");
    ASSERT_TRUE(execute(cmd::kPairwise, Grid::SpeciesNames).ok());
    session.view().gridLocked[3] = false;
    EXPECT_EQ(rowLines('A'), (Lines{"A;r1;;1;;4", "A;r2;;;2;5"}));
    ASSERT_TRUE(run("BEARB RÜCK;").ok());
    EXPECT_EQ(rowLines('A').size(), 4u);
    // A merge needs two rows.
    session.buffer().mark(MarkSet::MroA, 1);
    EXPECT_FALSE(execute(cmd::kMarkedRows, Grid::SpeciesNames).ok());
    EXPECT_EQ(lastMessage(), "Bitte zuerst die Zeilen markieren, die verschmolzen werden sollen.");
    session.buffer().mark(MarkSet::MroA, 3);
    ASSERT_TRUE(execute(cmd::kMarkedRows, Grid::SpeciesNames).ok());
    EXPECT_EQ(rowLines('A'), (Lines{"A;r1;;1;;", "A;r2;;;2;5", "A;r3;;3;;4"}));
}

TEST_F(Merging, WithADelimiter) {
    openLines({"T;Ort;;a;b", "T;Name;;x;", "T;Zusatz;;y;z", "A;s;;1;"});
    session.buffer().mark(MarkSet::MroK, 1);
    session.buffer().mark(MarkSet::MroK, 2);
    // ";" would split the fields: Yes puts "," in its place.
    ui.addToken(" ; ");
    ui.addToken("Y");
    ASSERT_TRUE(execute(cmd::kWithDelimiter, Grid::FieldNames).ok());
    EXPECT_EQ(rowLines('K'), (Lines{"T;Ort;;a;b", "T;Name , Zusatz;;x , y;z"}));
}

TEST_F(Merging, FormattedFieldsSideBySide) {
    openLines({"T;Gebiet;;A;B", "I;Nr;;1;12", "A;s;;1;"});
    session.buffer().mark(MarkSet::MroK, 0);
    session.buffer().mark(MarkSet::MroK, 1);
    ui.addToken("ok");  // the format table as proposed: ten characters, left-aligned, filled with "*"
    ASSERT_TRUE(execute(cmd::kFormattedRows, Grid::FieldNames).ok());
    EXPECT_EQ(rowLines('K'), (Lines{"T;Gebiet;;A*********1*********;B*********12********"}));
}

TEST_F(Merging, DoubleRowNames) {
    openLines({"T;Ort;;a;b", "I;Nr;;1;", "T;Autor;;;x", "I;Nr;;;3", "T;Nr;;y;", "A;s;;1;"});
    // In the header part the text row of the same name is another row.
    ASSERT_TRUE(execute(cmd::kMergeDoubleRows, Grid::FieldNames).ok());
    EXPECT_EQ(rowLines('K'), (Lines{"T;Ort;;a;b", "I;Nr;;1;3", "T;Autor;;;x", "T;Nr;;y;"}));
    EXPECT_EQ(lastMessage(), "1 doppelte Zeile(n) verschmolzen.");
    ASSERT_TRUE(execute(cmd::kDoubleRowsAny, Grid::FieldNames).ok());  // type and margin ignored
    EXPECT_EQ(rowLines('K'), (Lines{"T;Ort;;a;b", "I;Nr;;1;3", "T;Autor;;;x"}));
}

// "Zeilen markieren" and "Zeilen verschmelzen" › "Doppelte Zeilenköpfe" find the same rows: the key is
// the row name without letter case, in the header part with the row type; margins do not count.
TEST_F(Merging, DoubleRowNamesAsMarked) {
    struct Case {
        Lines table;
        Grid grid;
        std::vector<int> marked;
        Lines merged;  // the rows of the active part afterwards
    };
    const Case cases[] = {
        // Numbered margins, one number per row.
        {{"T;Ort;;a;b", "A;Poa;,N1;1;", "A;Carex;,N2;;2", "A;Poa;,N3;;3"},
         Grid::SpeciesNames,
         {0, 2},
         {"A;Poa;,N1;1;3", "A;Carex;,N2;;2"}},
        {{"T;Ort;;a;b", "A;Poa annua;;1;", "A;poa annua;;;2"},
         Grid::SpeciesNames,
         {0, 1},
         {"A;Poa annua;;1;2"}},
        // "Ort" as text and as integer are two rows.
        {{"T;Ort;;a;", "I;Ort;;1;", "T;ORT;;;x", "A;s;;1;"},
         Grid::FieldNames,
         {0, 2},
         {"T;Ort;;a;x", "I;Ort;;1;"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table[1]);
        openLines(c.table);
        const char part = c.grid == Grid::FieldNames ? 'K' : 'A';
        ASSERT_TRUE(execute(cmd::kMarkDoubleRows, c.grid).ok());
        EXPECT_EQ((part == 'K' ? session.buffer().MroK() : session.buffer().MroA()).elements(), c.marked);
        ASSERT_TRUE(execute(cmd::kMergeDoubleRows, c.grid).ok());
        EXPECT_EQ(rowLines(part), c.merged);
    }
}

// "Gleiche Spalten" merges the releves "Doppelte Spalten" marks: equal in the reference rows of the active
// part (the header rows, such as the releve number, aside), without letter case.
TEST_F(Merging, EqualRelevesAsMarked) {
    struct Case {
        Lines table;
        Grid grid;
        std::vector<int> referenceRows;
        std::vector<int> marked;
        Lines merged;  // the whole table afterwards
    };
    const Case cases[] = {
        {{"I;Nr;;1;2;3", "A;Poa;;1;1;2", "A;Carex;;+;+;"},
         Grid::Covers,
         {},
         {0, 1},
         {"I;Nr;;1;3", "A;Poa;;1;2", "A;Carex;;+;"}},
        {{"I;Nr;;1;2;3", "T;Ort;;Wald;WALD;Feld", "T;Autor;;x;y;x", "A;Poa;;1;;2"},
         Grid::HeaderValues,
         {1},
         {0, 1},
         {"I;Nr;;1;3", "T;Ort;;Wald;Feld", "T;Autor;;x;x", "A;Poa;;1;2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table[1]);
        openLines(c.table);
        const MarkSet rows = c.grid == Grid::Covers ? MarkSet::MroA : MarkSet::MroK;
        for (int r : c.referenceRows) session.buffer().mark(rows, r);
        ASSERT_TRUE(execute(cmd::kDoubleColumns, c.grid).ok());
        EXPECT_EQ(session.buffer().McoR().elements(), c.marked);
        session.buffer().ClearM();
        for (int r : c.referenceRows) session.buffer().mark(rows, r);
        ui.addToken("0;0");
        ASSERT_TRUE(execute(cmd::kEqualColumns, c.grid).ok());
        Lines all = rowLines('K');
        for (const std::string& l : rowLines('A')) all.push_back(l);
        EXPECT_EQ(all, c.merged);
    }
}

TEST_F(Merging, SynonymsOfTheSpeciesDatabase) {
    ASSERT_TRUE(session.useSpeciesDb(std::string(tav::testing::samplesDir()) + "/arten.adb", false).ok());
    openLines({"T;Ort;;a;b;c", "A;Elymus repens;;1;;", "A;Agropyron repens;;;2;", "A;Unbekannt;;1;;",
               "A;Unbekannt;;;1;", "A;Triticum repens /K;;;;3"});
    // All additions ignored: three names of one taxon; names the database does not know are nobody's
    // synonyms, even when they are equal.
    ui.addToken("#1");
    ASSERT_TRUE(execute(cmd::kSynonymMarks, Grid::SpeciesNames).ok());
    EXPECT_EQ(session.buffer().MroA().elements(), (std::vector<int>{0, 1, 4}));
    EXPECT_EQ(lastMessage(), "3 synonyme Zeile(n) gefunden.");
    ui.addToken("#1");
    ASSERT_TRUE(execute(cmd::kSynonymMerge, Grid::SpeciesNames).ok());
    EXPECT_EQ(rowLines('A'), (Lines{"A;Elymus repens;;1;2;3", "A;Unbekannt;;1;;", "A;Unbekannt;;;1;"}));
    // With the layer addition kept, the /K row is another group.
    ASSERT_TRUE(run("BEARB RÜCK;").ok());
    ui.addToken("#0");
    ASSERT_TRUE(execute(cmd::kSynonymMarks, Grid::SpeciesNames).ok());
    EXPECT_EQ(session.buffer().MroA().elements(), (std::vector<int>{0, 1}));
}

TEST_F(Merging, ReleveFormatsAndTheQuestionBeforeAnyChange) {
    openLines({"I;Fläche;;10;20;5", "T;Ort;;A;;B", "A;s1;;1;3;", "A;s2;;xx;;r"});
    const Lines before = rowLines('A');
    for (int c = 0; c < 3; ++c) session.buffer().mark(MarkSet::McoR, c);
    // Header values summed, the largest cover code; one invalid cover: No leaves everything as it was.
    ui.addToken("4;2");
    ui.addToken("N");
    ASSERT_TRUE(execute(cmd::kMarkedColumns, Grid::Covers).isCancelled());
    EXPECT_EQ(session.buffer().GetColCount(), 3);
    EXPECT_EQ(rowLines('A'), before);
    ui.addToken("4;2");
    ui.addToken("Y");
    ASSERT_TRUE(execute(cmd::kMarkedColumns, Grid::Covers).ok());
    ASSERT_EQ(session.buffer().GetColCount(), 1);
    EXPECT_EQ(session.buffer().GetRow('K', 0), "I;Fläche;;35");
    EXPECT_EQ(session.buffer().GetRow('K', 1), "T;Ort;;A");  // the first value
    EXPECT_EQ(session.buffer().GetRow('A', 0), "A;s1;;3");
    ASSERT_TRUE(run("BEARB RÜCK;").ok());
    EXPECT_EQ(rowLines('A'), before);
    // Equal releves merge into the first of them.
    openLines({"T;Ort;;A;B;A", "A;s1;;1;2;1"});
    ui.addToken("0;0");
    ASSERT_TRUE(execute(cmd::kEqualColumns, Grid::Covers).ok());
    EXPECT_EQ(rowLines('A'), (Lines{"A;s1;;1;2"}));
}

}  // namespace
}  // namespace tav
