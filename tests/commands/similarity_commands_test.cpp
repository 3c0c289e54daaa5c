// The similarity commands on small tables: the matrix window, the matrix written into the table, the
// ranked references, the mean similarities of categories, the paired comparisons, the comparisons with
// a reference file, the option panel of the assignment, and the dendrogram window's classes written
// back.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <iostream>

#include "commands/similarity/similarity_choices.h"
#include "editor/menus/cluster_window_ids.h"
#include "editor/menus/compute_ids.h"
#include "platform/drawing.h"
#include "support/editor_fixture.h"

namespace tav {
namespace {

using Lines = std::vector<std::string>;

constexpr std::int64_t kRowsNumeric = cmd::kSimilarityRows, kRowsPaired = cmd::kSimilarityRowsPaired,
                       kColumnsNumeric = cmd::kSimilarityColumns;
constexpr std::int64_t kSpecies = cmd::kSimilaritySpecies, kReleves = cmd::kSimilarityReleves,
                       kRelevesPaired = cmd::kSimilarityRelevesPaired;
constexpr std::int64_t kMeanReleves = cmd::kMeanSimilarityAbundance,
                       kFileReleves = cmd::kReferenceRelevesFile, kFileHeader = cmd::kReferenceHeaderFile;
constexpr std::int64_t kRefReleves = cmd::kReferenceReleves;

struct Similarity : ::testing::Test, testing::EditorFixture {
    void TearDown() override {
        if (HasFailure()) {
            for (const auto& m : ui.messages()) std::cerr << "message: " << m.second << "\n";
            for (const auto& c : ui.cancelledDialogs()) std::cerr << "cancelled: " << c << "\n";
        }
    }
    // Four releves a … d of four species: a {s1, s2}, b {s1, s3}, c {s2, s3}, d {s3, s4}.
    void openReleves() {
        openLines(
            {"T;Nr;;a;b;c;d", "T;Typ;;x;y;x;z", "A;s1;;1;1;;", "A;s2;;1;;1;", "A;s3;;;1;1;1", "A;s4;;;;;1"});
        session.settings().Diversa.Decimals = 4;
    }
    // The lines of the last table window, also when it makes them only as they are shown.
    Lines shown() const {
        const DialogRequest& r = ui.lastDialog();
        Lines out = r.items;
        if (r.lineAt)
            for (int k = 0; k < r.lineCount; ++k) out.push_back(r.lineAt(k));
        return out;
    }
    void tokens(std::initializer_list<const char*> list) {
        for (const char* t : list) ui.addToken(t);
    }
};

TEST_F(Similarity, JaccardOfRelevesShownWrittenAndChecked) {
    openReleves();
    // Show the matrix; cover and presence measures, Jaccard; no minimal occurrence.
    tokens({"#1", "#1", "#01", "0;;"});
    ASSERT_TRUE(execute(kReleves, Grid::Covers).ok());
    EXPECT_EQ(shown(),
              (Lines{"Aufnahmen;a;b;c;d", "a;1.0000;0.3333;0.3333;0.0000", "b;0.3333;1.0000;0.3333;0.3333",
                     "c;0.3333;0.3333;1.0000;0.3333", "d;0.0000;0.3333;0.3333;1.0000"}));
    EXPECT_EQ(rowLines('K').size(), 2u);  // the table is unchanged

    // Into the table: one 'F' header row per releve, trailing zeros removed.
    tokens({"#01", "#1", "#01", "0;;"});
    ASSERT_TRUE(execute(kReleves, Grid::Covers).ok());
    const Lines rows = rowLines('K');
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[2], "F;a;;1;0.3333;0.3333;0");
    EXPECT_EQ(rows[5], "F;d;;0;0.3333;0.3333;1");

    // Rows cannot take a matrix of species.
    session.buffer().ClearM();
    tokens({"#01", "#1", "#01"});
    EXPECT_FALSE(execute(kSpecies, Grid::Covers).ok());
    EXPECT_EQ(lastMessage(), session.catalogue().GetLangMsg("MsgOnlyCols"));

    // An invalid cover asks first; "No" gives nothing: the command is cancelled.
    session.buffer().Put('A', "zz", 0, 0);
    tokens({"#1", "#1", "#01", "0;;", "N"});
    ASSERT_TRUE(execute(kReleves, Grid::Covers).isCancelled());
    EXPECT_EQ(ui.lastDialog().kind, DialogKind::YesNoCancel);
    EXPECT_EQ(rowLines('K').size(), 6u);
}

TEST_F(Similarity, MinimalOccurrenceLeavesRareSpeciesOut) {
    openReleves();
    // Frequency at least 2: s4 (only in d) is left out, so d has {s3} and Jaccard(c, d) = 1/2.
    tokens({"#1", "#1", "#01", "2;;"});
    ASSERT_TRUE(execute(kReleves, Grid::Covers).ok());
    EXPECT_EQ(shown()[4], "d;0.0000;0.5000;0.5000;1.0000");
    // An unreadable first value ends the run with a message.
    tokens({"#1", "#1", "#01", "x;;"});
    EXPECT_FALSE(execute(kReleves, Grid::Covers).ok());
    EXPECT_EQ(lastMessage(), session.catalogue().GetMsg("InvalidNumber") + ": x");
}

TEST_F(Similarity, ColumnsOfHeaderNumbersWithAGap) {
    openLines({"T;Nr;;a;b;c", "F;x;;1;;4", "F;y;;2;2;6", "A;s;;1;;"});
    session.settings().Diversa.Decimals = 2;
    markHeaderRows({1, 2});
    // Euclidean distance: b has no x, so its pairs are missing and take the smallest value (−5).
    tokens({"#1", "#01", "#0001"});
    ASSERT_TRUE(execute(kColumnsNumeric, Grid::HeaderValues).ok());
    EXPECT_EQ(shown(),
              (Lines{"Spalten;a;b;c", "a;0.00;-5.00;-5.00", "b;-5.00;-5.00;-5.00", "c;-5.00;-5.00;0.00"}));
    EXPECT_NE(ui.messages().front().second.find("ungültige Werte oder Lücken"), std::string::npos);
    // Without marked header rows the command says so.
    session.buffer().ClearM();
    tokens({"#1", "#01", "#0001"});
    EXPECT_FALSE(execute(kColumnsNumeric, Grid::HeaderValues).ok());
}

TEST_F(Similarity, RankedReferencesAndCategoryMeans) {
    openReleves();
    // References b and d, the ranked list; in the panel: the measure (Jaccard), then the minimal
    // membership 0.4, then OK.
    tokens({"2,4", "#001", "#1", "#1", "#0001", "#000001", "0.4", "OK"});
    ASSERT_TRUE(execute(kRefReleves, Grid::Covers).ok());
    const Lines rows = rowLines('K');
    ASSERT_EQ(rows.size(), 4u);
    // a: b 1/3 and d 0 are both below 0.4, c likewise; b and d are their own best references.
    EXPECT_EQ(rows[2], "T;1. Rang;;;b;;d");
    EXPECT_EQ(rows[3], "F;1. Wert;;;1;;1");

    // Mean Jaccard of the categories of "Typ": x = {a, c}, y = {b}, z = {d}; in the order of their
    // columns' mean position: y (1), x (1), z (3) with x and y tied → key order x, y.
    openReleves();
    tokens({"2", "#1", "#01", "0;;"});
    ASSERT_TRUE(execute(kMeanReleves, Grid::Covers).ok());
    EXPECT_EQ(shown(), (Lines{"Mittlere_Aehnlichkeiten;x;y;z", "x;0.3333;0.3333;0.1667", "y;0.3333;NA;0.3333",
                              "z;0.1667;0.3333;NA"}));
}

TEST_F(Similarity, PairedComparisons) {
    openReleves();
    // Releves paired by "Typ": x holds a and c (Jaccard 1/3); y and z have one releve each.
    tokens({"2", "#1", "#01", "0;;"});
    ASSERT_TRUE(execute(kRelevesPaired, Grid::Covers).ok());
    EXPECT_EQ(shown(), (Lines{"Aufnahmen;Wert", "x;0.3333", "y;NA", "z;NA"}));

    // Header rows paired: a – c and b – d; mean difference.
    openLines({"F;a one;;1;2", "F;b;;5;5", "F;c;;2;4", "F;d;;5;7"});
    session.settings().Diversa.Decimals = 2;
    markHeaderRows({0, 1, 2, 3});
    tokens({"1", "#01", "#1"});
    ASSERT_TRUE(execute(kRowsPaired, Grid::HeaderValues).ok());
    EXPECT_EQ(shown(), (Lines{"Zeilen;Mittlere Differenz", "a - c;-1.50", "b - d;-1.00"}));
}

TEST_F(Similarity, AgainstAReferenceFile) {
    openReleves();
    // The reference file: two releves R1 {s1, s2} and R2 {s3, s4, s5}, with a header line "Ort".
    testing::writeBytes(dir.file("ref.tab"),
                        "T;Nr;;R1;R2\r\nT;Ort;;Bern;Chur\r\nA;s1;;1;\r\nA;s2;;1;\r\nA;s3;;;1\r\n"
                        "A;s4;;;1\r\nA;s5;;;1\r\n");
    // Ranked list, one rank: the best reference with the reference file's header data. Jaccard over
    // the union of the species (s1 … s5).
    tokens({"#001", dir.file("ref.tab").c_str(), "#1", "#1", "#0001", "OK"});
    ASSERT_TRUE(execute(kFileReleves, Grid::Covers).ok());
    const Lines rows = rowLines('K');
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[2], "T;1. Rang Nr;;R1;R1;R1;R2");
    EXPECT_EQ(rows[3], "F;1. Wert Nr;;1;0.3333;0.3333;0.6667");
    EXPECT_EQ(rows[4], "T;Nr;;R1;R1;R1;R2");
    EXPECT_EQ(rows[5], "T;Ort;;Bern;Bern;Bern;Chur");

    // Header rows of the reference file: none of the marked rows is in it.
    openLines({"T;Nr;;a;b", "F;h;;1;2", "A;s;;1;"});
    markHeaderRows({1});
    tokens({"#1", dir.file("ref.tab").c_str(), "#01", "#1"});
    EXPECT_FALSE(execute(kFileHeader, Grid::HeaderValues).ok());
    EXPECT_NE(lastMessage().find("keine der markierten Kopfdatenzeilen"), std::string::npos);
    // With the row in the file: the mean difference of each releve to each reference releve.
    testing::writeBytes(dir.file("ref2.tab"), "T;Nr;;R1;R2\r\nF;h;;1;5\r\nA;s;;;\r\n");
    session.settings().Diversa.Decimals = 2;
    tokens({"#1", dir.file("ref2.tab").c_str(), "#01", "#1"});
    ASSERT_TRUE(execute(kFileHeader, Grid::HeaderValues).ok());
    EXPECT_EQ(shown(), (Lines{"Referenz;a;b", "R1;0.00;-1.00", "R2;-4.00;-3.00"}));
}

TEST_F(Similarity, DendrogramClassesAndHierarchyWrittenBack) {
    openLines({"T;Nr;;a;b;c;d;e", "F;x;;1;2;10;12;30", "A;s;;1;;;;"});
    markHeaderRows({1});
    // Average linkage of the Euclidean distances; no gradient; in the window: three classes, then the
    // classes into the table.
    tokens({"#00001", "#01", "#0001", "1", "Anzahl Klassen|Klassen einsetzen", "3"});
    ASSERT_TRUE(execute(kColumnsNumeric, Grid::HeaderValues).ok());
    Lines rows = rowLines('K');
    ASSERT_EQ(rows.size(), 5u);
    // {a, b} and {c, d} join at 9.5, e at 23.75: three classes split both.
    EXPECT_EQ(rows[2], "I;Cluster-Klassen;;1;1;3;3;2");
    EXPECT_EQ(rows[3], "I;Cluster-Ordnung;;1;2;3;4;5");
    EXPECT_EQ(rows[4], "T;Cluster-Labels;;a;b;c;d;e");

    // The hierarchy of the levels 1 … 2 (two classes at the start after "Anzahl Klassen" 2).
    tokens({"#00001", "#01", "#0001", "1", "Anzahl Klassen|Hierarchie einsetzen", "2"});
    ASSERT_TRUE(execute(kColumnsNumeric, Grid::HeaderValues).ok());
    rows = rowLines('K');
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[5], "I;Stufe 1;;1;1;1;1;1");
    EXPECT_EQ(rows[6], "I;Stufe 2;;1;1;1;1;2");
}

// The window's commands run by their identifiers through the dispatcher: each is recorded like a menu
// command, with the window's numbers, and what "Klassen einsetzen" and "Hierarchie einsetzen" write into
// the table is an undo step of its own, not one with the similarity command.
TEST_F(Similarity, DendrogramCommandsRecordedAndUndoneOneByOne) {
    openLines({"T;Nr;;a;b;c;d;e", "F;x;;1;2;10;12;30", "A;s;;1;;;;"});
    markHeaderRows({1});
    session.recordingList().setOn(true);
    tokens({"#00001", "#01", "#0001", "1", "Anzahl Klassen|Klassen einsetzen|Hierarchie einsetzen", "3"});
    ASSERT_TRUE(execute(kColumnsNumeric, Grid::HeaderValues).ok());
    const std::string marks = ";MarkedHeader 2";
    EXPECT_EQ(session.recordingList().lines(),
              (Lines{"Menu;106050103;Spalten (numerische Kopfdaten);CursorPos 2,1,1" + marks,
                     "Menu;190030100;Anzahl Klassen;CursorPos 2,1,1" + marks,
                     "Menu;190030300;Klassen einsetzen;CursorPos 2,1,1" + marks,
                     "Menu;190030400;Hierarchie einsetzen;CursorPos 2,1,5" + marks}));
    const Lines written = rowLines('K');
    ASSERT_EQ(written.size(), 8u);
    EXPECT_EQ(written[2], "I;Cluster-Klassen;;1;1;3;3;2");
    EXPECT_EQ(written[5], "I;Stufe 1;;1;1;1;1;1");
    EXPECT_EQ(written[7], "I;Stufe 3;;1;1;3;3;2");

    // Undo takes back the hierarchy first, then the classes.
    ASSERT_TRUE(session.undoList().undo());
    EXPECT_EQ(rowLines('K'), Lines(written.begin(), written.begin() + 5));
    ASSERT_TRUE(session.undoList().undo());
    EXPECT_EQ(rowLines('K'), Lines(written.begin(), written.begin() + 2));
    EXPECT_FALSE(session.undoList().undo());
}

// Where no dendrogram is shown its commands are refused, and a token that names no command of the
// window ends the window's commands with a warning; "Drucken" says it is not implemented.
TEST_F(Similarity, DendrogramCommandsOutsideTheirWindowOrUnknown) {
    openLines({"T;Nr;;a;b;c;d;e", "F;x;;1;2;10;12;30", "A;s;;1;;;;"});
    markHeaderRows({1});
    EXPECT_FALSE(execute(cmd::kClusterInsertClasses, Grid::HeaderValues).ok());
    EXPECT_EQ(lastMessage(), "Klassen einsetzen: nur im Fenster eines Dendrogramms.");
    EXPECT_EQ(rowLines('K').size(), 2u);

    session.recordingList().setOn(true);
    tokens({"#00001", "#01", "#0001", "1", "Drucken|Klassen einsetzen|Kopieren|Hierarchie einsetzen"});
    ASSERT_TRUE(execute(kColumnsNumeric, Grid::HeaderValues).ok());
    EXPECT_EQ(rowLines('K').size(), 5u);  // the classes, not the hierarchy
    const std::vector<std::string>& recorded = session.recordingList().lines();
    ASSERT_EQ(recorded.size(), 3u);
    EXPECT_TRUE(recorded[1].starts_with("Menu;190010200;Drucken;")) << recorded[1];
    EXPECT_TRUE(recorded[2].starts_with("Menu;190030300;Klassen einsetzen;")) << recorded[2];
    const auto& messages = ui.messages();
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[messages.size() - 2].second, "Drucken: noch nicht implementiert.");
    EXPECT_EQ(messages.back().second,
              "Fenster Average Linkage Clustering Spalten: unbekannter Befehl Kopieren");
    EXPECT_EQ(ui.cancelledDialogs().back(), "Average Linkage Clustering Spalten");
}

TEST_F(Similarity, DendrogramOfSpeciesIntoMargins) {
    openLines({"T;Nr;;a;b;c", "A;s1;;1;1;", "A;s2;;1;1;", "A;s3;;;;1"});
    // Single linkage of Jaccard over the releves: s1 and s2 first; two classes.
    tokens({"#0001", "#1", "#01", "0;;", "Anzahl Klassen|Klassen einsetzen", "2"});
    ASSERT_TRUE(execute(kSpecies, Grid::Covers).ok());
    const TEditBuffer& b = session.buffer();
    EXPECT_EQ(b.ReadP('A', 'N', 0), "1");
    EXPECT_EQ(b.ReadP('A', 'N', 2), "3");
    EXPECT_EQ(b.ReadP('A', 'G', 1), "1");
    EXPECT_EQ(b.ReadP('A', 'G', 2), "2");
}

// An empty releve or species row has no chord distance, also when the minimal occurrence empties it: the
// clustering leaves it out with a warning instead of joining it to everything at distance 0, and the
// classes of the others go to their own columns and rows; the one left out gets none.
TEST_F(Similarity, DendrogramLeavesOutObjectsWithoutDistances) {
    const struct {
        const char* occurrence;
        std::string leftOut;
        Lines rows;
    } cases[] = {
        {"0;;",
         "1 von 6 Aufnahmen (Ähnlichkeit nicht bestimmt: leer oder mit Lücken): c",
         {"I;Cluster-Klassen;;1;1;;1;1;2", "I;Cluster-Ordnung;;1;2;;3;4;5", "T;Cluster-Labels;;a;b;;d;e;f"}},
        // s4, f's only species, is rarer than 2 releves.
        {"2;;",
         "2 von 6 Aufnahmen (Ähnlichkeit nicht bestimmt: leer oder mit Lücken): c, f",
         {"I;Cluster-Klassen;;1;1;;2;2;", "I;Cluster-Ordnung;;1;2;;3;4;", "T;Cluster-Labels;;a;b;;d;e;"}},
    };
    for (const auto& c : cases) {
        openLines({"T;Nr;;a;b;c;d;e;f", "A;s1;;1;1;;;;", "A;s2;;1;1;;1;1;", "A;s3;;;;;1;1;", "A;s4;;;;;;;1"});
        session.buffer().ClearM();
        ui.clearLog();
        // Average linkage of the chord distances; no gradient; two classes.
        tokens({"#00001", "#01", "#00001", c.occurrence, "1", "Anzahl Klassen|Klassen einsetzen", "2"});
        ASSERT_TRUE(execute(kReleves, Grid::Covers).ok()) << c.occurrence;
        ASSERT_FALSE(ui.messages().empty());
        EXPECT_EQ(ui.messages().front().second, "Clusteranalyse ohne " + c.leftOut);
        const Lines rows = rowLines('K');
        EXPECT_EQ(Lines(rows.begin() + 1, rows.end()), c.rows) << c.occurrence;
    }

    openLines({"T;Nr;;a;b;c", "A;s1;;1;1;", "A;s2;;;;", "A;s3;;1;1;", "A;s4;;;;1"});
    session.buffer().ClearM();
    tokens({"#0001", "#01", "#00001", "0;;", "Anzahl Klassen|Klassen einsetzen", "2"});
    ASSERT_TRUE(execute(kSpecies, Grid::Covers).ok());
    const TEditBuffer& b = session.buffer();
    EXPECT_EQ((Lines{b.ReadP('A', 'N', 0), b.ReadP('A', 'N', 1), b.ReadP('A', 'N', 2), b.ReadP('A', 'N', 3)}),
              (Lines{"1", "", "2", "3"}));
    EXPECT_EQ((Lines{b.ReadP('A', 'G', 0), b.ReadP('A', 'G', 1), b.ReadP('A', 'G', 2), b.ReadP('A', 'G', 3)}),
              (Lines{"1", "", "1", "2"}));
}

// The choices kept for the next run's dialogs are the numbers the dialogs and users know, whichever
// comparison, family, measure and output the answers chose; the cluster output opens the dendrogram of
// its linkage.
TEST_F(Similarity, ChoicesKeptAsTheirNumbers) {
    const struct {
        const char* what;
        std::int64_t command;
        std::vector<const char*> answers;
        int mode, family, measure, output;
        std::string window;  // the caption of the dendrogram window; empty: none opened
    } cases[] = {
        {"releves, centred cross product without double zeros, shown",
         kReleves,
         {"#1", "#0001", "#00001", "0;;"},
         7,
         3,
         27,
         1,
         ""},
        {"columns, 25 % quantile of the differences, into the table",
         kColumnsNumeric,
         {"#01", "#01", "#001", "0.25"},
         2,
         1,
         11,
         3,
         ""},
        {"releves, Jaccard, middle linkage",
         kReleves,
         {"#0000001", "#1", "#01", "0;;", "1", "Beenden"},
         7,
         0,
         43,
         8,
         "Middle Linkage Clustering Aufnahmen"},
        {"species, van der Maarel, complete linkage",
         kSpecies,
         {"#000001", "#1", "#001", "0;;", "Beenden"},
         8,
         0,
         42,
         7,
         "Complete Linkage Clustering Arten"},
    };
    for (const auto& c : cases) {
        openLines(
            {"T;Nr;;a;b;c;d", "F;h;;1;2;4;8", "A;s1;;1;1;;", "A;s2;;1;;1;", "A;s3;;;1;1;1", "A;s4;;;;;1"});
        markHeaderRows({1});
        // The windows the run shows are echoed, the dendrogram window by its caption.
        std::FILE* echo = std::tmpfile();
        ui.setWindowEcho(echo);
        for (const char* a : c.answers) ui.addToken(a);
        ASSERT_TRUE(execute(c.command, Grid::Covers).ok()) << c.what << ": " << lastMessage();
        ui.setWindowEcho(nullptr);
        std::rewind(echo);
        std::string windows;
        for (int ch = std::fgetc(echo); ch != EOF; ch = std::fgetc(echo)) windows += static_cast<char>(ch);
        std::fclose(echo);
        std::string dendrogram;
        if (const std::size_t at = windows.find(" Linkage Clustering "); at != std::string::npos) {
            const std::size_t from = windows.rfind("== ", at) + 3;
            dendrogram = windows.substr(from, windows.find('\n', at) - from);
        }
        const SimilarityChoices& o = session.familyState<SimilarityChoices>();
        EXPECT_EQ(o.OC, c.mode) << c.what;
        EXPECT_EQ(o.OcSimMain, c.family) << c.what;
        EXPECT_EQ(o.OcSim, c.measure) << c.what;
        EXPECT_EQ(o.OCclu, c.output) << c.what;
        EXPECT_EQ(dendrogram, c.window) << c.what;
        EXPECT_EQ(ui.tokensLeft(), 0u) << c.what;
    }
}

TEST_F(Similarity, RowsNeedNumbers) {
    openLines({"T;Nr;;a;b", "T;t;;x;y", "A;s;;1;"});
    markHeaderRows({1});
    // The only marked row holds text: nothing to compare.
    tokens({"#1", "#01", "#1"});
    EXPECT_FALSE(execute(kRowsNumeric, Grid::HeaderValues).ok());
    EXPECT_EQ(lastMessage(), session.catalogue().GetLangMsg("MsgNoRowsM"));
}

// A front end that hands the dendrogram window to the test, as the desktop hands it the user's clicks.
struct WindowDriver : ScriptUi {
    std::function<void(DrawingWindow&)> drive;
    void showDrawingWindow(DrawingWindow& window) override {
        if (drive) drive(window);
        window.closing();
    }
};

// A session over three releves with a numeric header row marked, whose dendrogram of the columns the
// driver's window shows.
struct DendrogramRun {
    testing::TempDir dir;
    WindowDriver ui;
    Session session{ui, 1};
    Dispatcher dispatcher;
    DendrogramRun() {
        addCommandFamilies(dispatcher, session);
        EXPECT_TRUE(session.start(testing::editorStartOptions(dir)).ok());
        testing::writeBytes(dir.file("t.tab"), "T;Nr;;a;b;c\r\nF;x;;1;2;10\r\nA;s;;1;;\r\n");
        EXPECT_EQ(session.openTable(dir.file("t.tab"), kLayoutNative, noProgress()).value(), ReadResult::Ok);
        session.buffer().mark(MarkSet::MroK, 1);
        session.cursor().grid = Grid::HeaderValues;
    }
    // Average linkage of the Euclidean distances, no gradient.
    Status showDendrogram() {
        for (const char* t : {"#00001", "#01", "#0001", "1"}) ui.addToken(t);
        return dispatcher.execute(session, *commands::find(kColumnsNumeric), CommandSource::Menu);
    }
};

// The window runs only the commands of its own menus: an identifier of the main menu, the window's own
// entry or a number no menu has is refused with a warning, runs nothing and is not recorded.
TEST(DendrogramWindow, RunsOnlyItsOwnCommands) {
    DendrogramRun run;
    WindowDriver& ui = run.ui;
    Session& session = run.session;
    session.recordingList().setOn(true);
    const std::int64_t foreign[] = {kColumnsNumeric, cmd::kClusterWindow, 190099900};
    std::vector<std::string> menus;
    ui.drive = [&](DrawingWindow& window) {
        for (const DrawingWindow::Menu& m : window.menus()) menus.push_back(m.caption);
        for (std::int64_t id : foreign) EXPECT_TRUE(window.run(id)) << id;
        EXPECT_TRUE(window.run(cmd::kClusterInsertClasses));
        EXPECT_FALSE(window.run(cmd::kClusterClose));
    };
    ASSERT_TRUE(run.showDendrogram().ok());
    EXPECT_EQ(menus, (std::vector<std::string>{"Datei", "Zoom", "Schnitt", "Einstellungen", "Hilfe"}));
    const std::vector<std::string>& recorded = session.recordingList().lines();
    ASSERT_EQ(recorded.size(), 3u);
    EXPECT_TRUE(recorded[1].starts_with("Menu;190030300;Klassen einsetzen;")) << recorded[1];
    EXPECT_TRUE(recorded[2].starts_with("Menu;190010300;Beenden;")) << recorded[2];
    EXPECT_EQ(session.buffer().GetRowCount('K'), 5);
    std::vector<std::string> warnings;
    for (const auto& [kind, text] : ui.messages())
        if (kind == MessageKind::Warning) warnings.push_back(text);
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "Fenster Average Linkage Clustering Spalten: unbekannter Befehl 106050103",
                            "Fenster Average Linkage Clustering Spalten: unbekannter Befehl 190000000",
                            "Fenster Average Linkage Clustering Spalten: unbekannter Befehl 190099900"}));
}

// With English chosen the window's menus are English, and a token names a command by its English or by
// its German caption, so macros written for either keep working.
TEST(DendrogramWindow, EnglishMenusAndTokensInEitherLanguage) {
    DendrogramRun run;
    run.session.settings().Sprache = "English";
    run.session.applySettings();
    std::vector<std::string> menus;
    run.ui.drive = [&](DrawingWindow& window) {
        for (const DrawingWindow::Menu& m : window.menus()) menus.push_back(m.caption);
        for (const char* token : {"Insert hierarchy", "Hierarchie einsetzen", "hierarchieeinsetzen"}) {
            const std::optional<DrawingWindow::Command> found = drawingCommand(window, token);
            EXPECT_EQ(found ? found->id : 0, cmd::kClusterInsertHierarchy) << token;
        }
        EXPECT_TRUE(runDrawingCommands(window, "Klassen einsetzen", run.ui));
    };
    ASSERT_TRUE(run.showDendrogram().ok());
    EXPECT_EQ(menus, (std::vector<std::string>{"File", "Zoom", "Cut", "Settings", "Help"}));
    EXPECT_EQ(run.session.buffer().GetRowCount('K'), 5);
}

// A question of the window that the user cancels cancels its command and changes nothing; a picture
// that cannot be written fails it after its message.
TEST(DendrogramWindow, CancelledQuestionsAndAFailedSave) {
    DendrogramRun run;
    WindowDriver& ui = run.ui;
    Session& session = run.session;
    Dispatcher& dispatcher = run.dispatcher;
    const RCluEinst before = session.settings().CluEinst;
    std::vector<std::pair<std::int64_t, Status>> results;
    ui.drive = [&](DrawingWindow&) {
        auto execute = [&](std::int64_t id) {
            results.emplace_back(id, dispatcher.execute(session, *commands::find(id), CommandSource::Menu));
        };
        // No token answers these questions: each is cancelled.
        for (std::int64_t id :
             {cmd::kClusterZoomFactor, cmd::kClusterCutLevel, cmd::kClusterClassCount, cmd::kClusterFont,
              cmd::kClusterLineWidth, cmd::kClusterDecimals, cmd::kClusterSavePicture})
            execute(id);
        ui.addToken(run.dir.file("missing/dendrogram.svg"));
        execute(cmd::kClusterSavePicture);
    };
    ASSERT_TRUE(run.showDendrogram().ok());
    ASSERT_EQ(results.size(), 8u);
    for (std::size_t k = 0; k + 1 < results.size(); ++k)
        EXPECT_TRUE(results[k].second.isCancelled()) << results[k].first;
    EXPECT_TRUE(results.back().second.failed());
    EXPECT_EQ(session.settings().CluEinst.Bo, before.Bo);
    EXPECT_EQ(session.settings().CluEinst.Decimals, before.Decimals);
    EXPECT_EQ(session.settings().CluEinst.ItemFont.name, before.ItemFont.name);
    EXPECT_EQ(session.buffer().GetRowCount('K'), 2);
}

}  // namespace
}  // namespace tav
