// Statements run by the batch runner: exit status, the marked statement, the recording it writes, and the
// cursor and marks it sets first.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

#include "core/memory.h"
#include "support/batch_runner.h"
#include "support/test_files.h"
#include "support/test_paths.h"

namespace tav {
namespace {

using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

using testing::BatchRun;
using testing::runBatch;

const std::string kDune = std::string(tav::testing::samplesDir()) + "/dune.tab";

TEST(BatchRun, StatementsAndTheirExitStatus) {
    struct Case {
        const char* args;
        int status;
        const char* err;  // a part of stderr
    };
    const Case cases[] = {
        {"--run 'HILFE VERS;'", 0, "info: Tavolex, Version "},
        {"--lang E --run 'HILFE VERS;'", 0, "info: Tavolex, version "},  // German captions in English
        {"--run 'ZEILEN GIBTS;x;HILFE VERS;'", 1,
         "error: Fehler im Makro, unbekannter Befehl: ZEILEN GIBTS  ZEILEN GIBTS;x <-- ERROR ;HILFE VERS;"},
        // The reason is in the chosen language.
        {"--lang E --run 'ZEILEN GIBTS;x'", 1,
         "error: Macro error, unknown command: ZEILEN GIBTS  ZEILEN GIBTS;x <-- "},
        {"--run 'HILFE VERS;;MODULE GRAFIK STREU;'", 1, "error: Streudiagramm: noch nicht verfügbar."},
        {"--run 'DATEI DRUCK;'", 1, "info: Druckausgabe: noch nicht implementiert."},
        {"--cursor 4,0,1 --run 'HILFE VERS;'", 2, "--cursor takes"},
        {"--cursor 4,1,999 --run 'HILFE VERS;'", 2, "--cursor: grid 4 has"},
        {"--mark-rows 3-1 --run 'HILFE VERS;'", 2, "--mark-rows takes"},
        {"--mark-cols 999 --run 'HILFE VERS;'", 2, "--mark-cols: the table has"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const BatchRun r =
            runBatch(std::string(c.args) + " " + kDune + " --save " + dir.file("out.tab"), dir);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << c.args << "\n" << r.err;
        // A failed run saves nothing.
        EXPECT_EQ(readBytes(dir.file("out.tab")).empty(), c.status != 0) << c.args;
    }
}

// A similarity matrix of 200 000 releves needs about 149 GB: the statement is refused with the size and
// fails, instead of the runner being ended by the allocation.
TEST(BatchRun, AMatrixTooLargeForTheMemoryIsRefused) {
    constexpr int kReleves = 200000;
    if (const auto available = availableMemory(); available && *available > 200e9)
        GTEST_SKIP() << "this machine could hold the matrix";
    TempDir dir;
    std::string names = "T;Nr;", covers = "A;s1;";
    for (int i = 0; i < kReleves; ++i) {
        names += ";r" + std::to_string(i + 1);
        covers += i % 2 ? ";1" : ";";
    }
    writeBytes(dir.file("big.tab"), names + "\r\n" + covers + "\r\n");
    const BatchRun r = runBatch(
        "--cover-system 3 --answer 0 --run 'Berechnen Aehnlichkeitsmatrix Abundanzdaten "
        "Aufnahmen*(Deckungscode);#1 #1 #0001' " +
            dir.file("big.tab"),
        dir);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("error: Die Ähnlichkeitsmatrix (200000 × 200000) braucht 149 GB Arbeitsspeicher, "
                         "verfügbar sind "),
              std::string::npos)
        << r.err;
}

// A command that says it cannot work fails its statement: the statements after it do not run and
// nothing is saved.
TEST(BatchRun, AnErrorMessageFailsTheStatement) {
    const char* const commands[] = {
        "ZEIGERWERTE ZEIG*HERLEITEN",        "ZEIGERWERTE ZEIG*KATEGORIENWEISE",   "ZEIGERWERTE SPECIES",
        "ZEIGERWERTE QUANTIL-HISTOGRAMM*(W", "ZEIGERWERTE QUANTIL-HISTOGRAMM*KAT",
    };
    for (const char* command : commands) {
        TempDir dir;
        const BatchRun r = runBatch(
            "--run '" + std::string(command) + ";;HILFE VERS;' " + kDune + " --save " + dir.file("out.tab"),
            dir);
        EXPECT_EQ(r.status, 1) << command << "\n" << r.err;
        EXPECT_EQ(r.err.rfind("error: Keine Zeilen markiert. Bitte zuerst die gewünschten Zeilen markieren.\n"
                              "error: Anweisung nicht ausgeführt: " +
                                  std::string(command),
                              0),
                  0u)
            << command << "\n"
            << r.err;
        EXPECT_EQ(r.err.find("Version"), std::string::npos) << command;
        EXPECT_TRUE(readBytes(dir.file("out.tab")).empty()) << command;
    }
}

// 30 species rows × 9 values make 270 new header rows, which the command asks about first. Left
// unanswered, the question fails the statement; declined, the command did nothing and the run goes on.
TEST(BatchRun, AQuestionLeftUnansweredFailsTheStatement) {
    const struct {
        const char* answer;
        int status;
    } cases[] = {{"", 1}, {" N", 0}};
    for (const auto& c : cases) {
        TempDir dir;
        const BatchRun r = runBatch("--run 'ARTEN DIVERS TURNOVER*JEDE;#111111111" + std::string(c.answer) +
                                        ";HILFE VERS;' " + kDune + " --save " + dir.file("out.tab"),
                                    dir);
        EXPECT_EQ(r.status, c.status) << c.answer << "\n" << r.err;
        EXPECT_EQ(r.err.find("Version") != std::string::npos, c.status == 0) << c.answer << "\n" << r.err;
        EXPECT_EQ(readBytes(dir.file("out.tab")).empty(), c.status != 0) << c.answer;
    }
}

// --record records from the first statement on; a statement that switches recording off ends it, as in
// the editor.
TEST(BatchRun, RecordsTheStatementsWithCursorAndMarks) {
    const struct {
        const char* statements;
        const char* recording;
    } cases[] = {
        {"HILFE VERS;;MODULE GRAFIK STREU;",
         "Menu;111020000;Version;CursorPos 4,3,12;MarkedSpecies 2,5\r\n"
         "Menu;109050100;Streudiagramm;CursorPos 4,3,12;MarkedSpecies 2,5\r\n"},
        {"HILFE VERS;;MODULE AUFZ AUFZ;;MODULE GRAFIK STREU;",
         "Menu;111020000;Version;CursorPos 4,3,12;MarkedSpecies 2,5\r\n"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const BatchRun r = runBatch("--cursor 4,3,12 --mark-rows 2,5 --record " + dir.file("rec.txt") +
                                        " --run '" + c.statements + "' " + kDune,
                                    dir);
        // The scatter plot is not available; the recording is written all the same.
        EXPECT_EQ(r.status, 1) << c.statements << "\n" << r.err;
        EXPECT_EQ(readBytes(dir.file("rec.txt")), c.recording) << c.statements;
    }
}

// A recording never takes the place of a file the run reads or writes.
TEST(BatchRun, ARecordingReplacesNoFileOfTheRun) {
    TempDir dir;
    const std::string table = dir.file("t.tab");
    writeBytes(table, readBytes(kDune));
    const std::string record = " --run 'HILFE VERS;' --record ";
    for (const std::string& args : {
             table + record + table,
             table + record + dir.path() + "/./sub/../t.tab",
             table + " --save " + dir.file("out.tab") + record + dir.file("out.tab"),
             table + " --export-layout 3 " + dir.file("out.txt") + record + dir.file("out.txt"),
         }) {
        const BatchRun r = runBatch(args, dir);
        EXPECT_EQ(r.status, 2) << args << "\n" << r.err;
        EXPECT_NE(r.err.find("error: --record names the "), std::string::npos) << args << "\n" << r.err;
        EXPECT_EQ(readBytes(table), readBytes(kDune)) << args;
    }
}

TEST(BatchRun, ListsTheCommandsThatRun) {
    TempDir dir;
    const BatchRun r = runBatch("--list-commands", dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\n111020000;Hilfe;Version;MainWindow;verfügbar\n"), std::string::npos);
    EXPECT_NE(r.out.find("\n103110000;Zeilen;Zeilen sortieren;Sorting;verfügbar\n"), std::string::npos);
    EXPECT_NE(r.out.find("\n109050100;Module;Grafik, Karten;Streudiagramm;Unspecified;nicht verfügbar\n"),
              std::string::npos);
    EXPECT_NE(r.out.find("\n103000000;Zeilen;MainWindow;Untermenü\n"), std::string::npos);
}

}  // namespace
}  // namespace tav
