// Macros: conditions over the variables, macros inserted from a collection, where macros that never end
// stop, the collection file and its check from a table, and the variable commands.

#include <gtest/gtest.h>

#include "core/file_io.h"
#include "editor/dispatch.h"
#include "editor/macro_collection.h"
#include "editor/menus/rows_ids.h"
#include "editor/session.h"
#include "editor/statements.h"
#include "platform/script_ui.h"
#include "support/editor_fixture.h"
#include "support/test_files.h"

namespace tav {
namespace {

using testing::TempDir;

constexpr std::int64_t kSortRows = cmd::kSortRows;

struct Editor : testing::EditorFixture {
    std::string trace;  // one letter per stand-in command run: its answer

    Editor() {
        // "Zeilen sortieren" stands in for any command: it notes the text its dialog is answered with.
        // Variable 8 counts the answers, so that a macro can loop over it.
        dispatcher.add(kSortRows, [this](Session& s, const CommandEntry&) {
            DialogRequest r;
            r.kind = DialogKind::Text;
            r.name = "Probe";
            if (auto a = s.ui().dialog(r)) trace += *a;
            s.run().variables[7] = std::to_string(trace.size());
            return Status();
        });
    }
};

// A status as the user reads it.
std::string shown(const Status& s, const Session& session) {
    std::string out;
    for (const Message& m : s.messages())
        out += m.render([&](const std::string& k) { return session.catalogue().messageText(k); }) + "\n";
    return out;
}

// The marked statement text of a failed run.
std::string marked(const Status& s) {
    const std::string shown = s.plain();
    return shown.substr(shown.rfind("\n\n") + 2);
}

TEST(Macro, Conditions) {
    Editor e;
    e.session.run().variables[0] = "ABC";
    e.session.run().variables[1] = "12 4 7";
    e.session.run().variables[2] = "x 5";
    struct Case {
        const char* condition;
        std::optional<bool> result;
    };
    const Case cases[] = {
        {"&1=ABC", true},          {"&1=abc", false},      {"&1<>ABC", false},
        {"&1!=ABD", true},         {"#2>10", true},        {"#2<=11", false},
        {"#2>=12", true},          {"#3>1", std::nullopt}, {"&2=12 4 7", true},
        {"\"a b\"=\"a b\"", true}, {"'B'>'A'", true},      {"3<10", true},
        {"3<>3", false},           {"x=1", std::nullopt},  {"kein Operator", std::nullopt},
        {"#9=1", std::nullopt},    {"&4=\"\"", true},      {" 2 = 2.0 ", true},
    };
    for (const Case& c : cases) EXPECT_EQ(evaluateCondition(c.condition, e.session), c.result) << c.condition;
}

TEST(Macro, InsertedMacros) {
    const MacroCollection collection = MacroCollection::parse(
        "T;AZ0000000000000000000000000000;;AAllgemein;zaJa;ZEILEN SORT;j;;\r\n"
        "T;AY0000000000000000000000000000;;AAllgemein;zbNein;ZEILEN SORT;n;\r\n"
        "T;AX0000000000000000000000000000;;AAllgemein;zcBeide;&SUB;ja;&SUB;Nein\r\n"
        // A command without argument at the end, as "Prüfen und speichern" writes it; no statements.
        "T;AV0000000000000000000000000000;;AAllgemein;zeOhne;ZEILEN SORT;\r\n"
        "T;AU0000000000000000000000000000;;AAllgemein;zfLeer\r\n"
        "T;AR0000000000000000000000000000;;AAllgemein;ziKaputt;ZEILEN SORT;k;GIBTS NICHT;x\r\n"
        // Loops over variable 8: one that ends by inserting itself, one inserted into itself.
        "T;AT0000000000000000000000000000;;AAllgemein;zgRunde;ZEILEN SORT;r;&IF#8<150;Runde\r\n"
        "T;AS0000000000000000000000000000;;AAllgemein;zhTief;ZEILEN SORT;d;&IF#8<150;Tief;ZEILEN SORT;u\r\n");
    struct Case {
        const char* statements;
        std::string trace;
        const char* failure;  // the marked text, "" when the run succeeds
        const char* reason;   // a part of the message of the failure
    };
    const Case cases[] = {
        {"&SUB;Ja;ZEILEN SORT;x", "jx", "", ""},
        {"&SUB;Beide;ZEILEN SORT;x", "jnx", "", ""},
        {"&SUB;AZ;&SUB;AZ0000000000000000000000000000", "jj", "", ""},  // by code, with or without padding
        {"&IF&1=eins;Ja;&ELSE;Nein", "j", "", ""},
        {"&IF&1=zwei;Ja;&ELSE;Nein", "n", "", ""},
        {"&IF&1=zwei;Ja;&SUB;Leer;&ELSE;Nein", "n", "", ""},      // control statements keep the flag
        {"&IF&1=zwei;Ja;ZEILEN SORT;x;&ELSE;Nein", "x", "", ""},  // an ordinary statement clears it
        {"&ELSE;Nein", "", "", ""},
        // The inserted command keeps its empty argument: the user is asked, and cancels.
        {"&SUB;Ohne;ZEILEN SORT;x", "x", "", ""},
        {"&SUB;Leer;ZEILEN SORT;x", "x", "", ""},
        {"&SUB;Runde;ZEILEN SORT;x", std::string(150, 'r') + "x", "", ""},
        {"&SUB;Tief", std::string(150, 'd') + std::string(150, 'u'), "", ""},
        {"&IF#1>0;Ja;&ELSE;Nein", "", "&IF#1>0;Ja <-- ERROR ;&ELSE;Nein", "Bedingung nicht lesbar"},
        {"&IFeins;Ja;&ELSE;Nein", "", "&IFeins;Ja <-- ERROR ;&ELSE;Nein", "Bedingung nicht lesbar"},
        {"&SUB;Fehlt;ZEILEN SORT;x", "", "&SUB;Fehlt <-- ERROR ;ZEILEN SORT;x",
         "eingefügtes Makro nicht gefunden"},
        {"&IF&1=eins;Fehlt", "", "&IF&1=eins;Fehlt <-- ERROR ", "eingefügtes Makro nicht gefunden"},
        // A failure inside an inserted macro is marked there, among the statements around it.
        {"ZEILEN SORT;a;&SUB;Kaputt;ZEILEN SORT;b", "ak",
         "ZEILEN SORT;a;&SUB;Kaputt;ZEILEN SORT;k;GIBTS NICHT;x <-- ERROR ;ZEILEN SORT;b",
         "unbekannter Befehl"},
    };
    for (const Case& c : cases) {
        Editor e;
        e.session.run().variables[0] = "eins";
        const Status s = e.run(c.statements, &collection);
        EXPECT_EQ(e.trace, c.trace) << c.statements;
        if (*c.failure == 0) {
            EXPECT_TRUE(s.ok()) << c.statements << ": " << s.plain();
        } else {
            ASSERT_FALSE(s.ok()) << c.statements;
            EXPECT_EQ(marked(s), c.failure);
            EXPECT_NE(shown(s, e.session).find(c.reason), std::string::npos) << shown(s, e.session);
        }
    }

    // Without a collection nothing can be inserted.
    Editor none;
    EXPECT_EQ(marked(none.run("&SUB;Ja")), "&SUB;Ja <-- ERROR ");
}

// Macros that never end: one that inserts itself stops after a million statements, one whose insertions
// double at every level at a million statements inserted, and Esc stops either.
TEST(Macro, EndlessMacros) {
    std::string text = "T;A;;AAllgemein;zaImmer;&SUB;Immer\r\n";
    for (int i = 1; i <= 40; ++i) {
        const std::string next = "&SUB;Stufe" + std::to_string(i + 1);
        text += "T;B" + std::to_string(i) + ";;BStufen;zaStufe" + std::to_string(i) + ";" + next + ";" +
                next + "\r\n";
    }
    text += "T;B41;;BStufen;zaStufe41;&IF1=2;Stufe1\r\n";
    const MacroCollection collection = MacroCollection::parse(text);
    struct Case {
        const char* statements;
        bool escape;
        const char* reason;
    };
    for (const Case& c : {
             Case{"&SUB;Immer", false, "mehr als eine Million Anweisungen ausgeführt: &SUB Immer"},
             Case{"&SUB;Stufe1", false, "mehr als eine Million Anweisungen eingefügt"},
             Case{"&SUB;Immer", true, "Abgebrochen nach: &SUB"},
             Case{"&SUB;Stufe1", true, "Abgebrochen nach: &SUB"},
         }) {
        Editor e;
        if (c.escape) e.session.progress().requestAbort();
        const Status s = e.run(c.statements, &collection);
        ASSERT_FALSE(s.ok()) << c.statements;
        EXPECT_NE(shown(s, e.session).find(c.reason), std::string::npos) << shown(s, e.session);
        EXPECT_NE(marked(s).find(" <-- ERROR "), std::string::npos);
    }
}

TEST(Macro, CollectionFile) {
    const MacroCollection c = MacroCollection::parse(
        "; a comment\n"
        "T;000000000000000000000000000000;;AVersteckt;zaIntern;HILFE VERS;\n"
        "T;AZ0000000000000000000000000000;;A Allgemeine Befehle;B Unter stufe;zaZeilen  sortieren;ZEILEN "
        "SORT;0;;\n"
        "X;BZ0000000000000000000000000000;;AAnderes;zaNie;HILFE VERS\n"
        "T;AB0000000000000000000000000000;;AAllgemein\n"
        // A gap among the level cells (it used to end the program).
        "T;AC0000000000000000000000000000;;AAllgemein;;zbLücke;HILFE VERS\n");
    ASSERT_EQ(c.entries().size(), 4u);
    EXPECT_EQ(c.entries()[0].contents, "HILFE VERS;");  // the command keeps its empty argument
    EXPECT_EQ(c.entries()[3].levels, (std::vector<std::string>{"Allgemein", ""}));
    EXPECT_EQ(c.entries()[3].caption, "Lücke");
    const MacroEntry& e = c.entries()[1];
    EXPECT_EQ(e.levels, (std::vector<std::string>{"AllgemeineBefehle", "Unterstufe"}));
    EXPECT_EQ(e.caption, "Zeilen  sortieren");
    EXPECT_EQ(e.contents, "ZEILEN SORT;0");
    EXPECT_EQ(e.listText(), "AZ --- Zeilen  sortieren");
    EXPECT_EQ(e.line, 3);
    // Neither the hidden entry nor the node without a macro is offered; the hidden one can be inserted.
    ASSERT_EQ(c.offered().size(), 2u);
    EXPECT_EQ(c.offered()[0], &e);
    EXPECT_EQ(c.find("intern"), &c.entries()[0]);
    EXPECT_EQ(c.find(" ZEILEN  SORTIEREN "), &e);
    EXPECT_EQ(c.find("Nie"), nullptr);

    TempDir dir;
    EXPECT_FALSE(MacroCollection::read(dir.file("fehlt.col")).ok());
}

TEST(Macro, CollectionFromTheTable) {
    Editor e;
    TEditBuffer& b = e.session.buffer();
    b.Clear();
    const char* rows[] = {
        "T;;;AAllgemein;zaErster;ZEILEN SORT;0",
        "T;;;AAllgemein;zbZweiter;HILFE VERS;;&SUB;Erster",
        "N;;;kein Eintrag",
        "T;;;AAllgemein;zaDoppelt;HILFE VERS",
        "T;;;AAllgemein;;zcLücke",
        "T;;;AAllgemein;zdFalsch;GIBTS NICHT;1",
        "T;;;BAnderes",
    };
    b.InsCols(0, 8);
    for (int i = 0; i < 7; ++i) {
        b.InsRow('K', i);
        ASSERT_TRUE(b.PutRow('K', rows[i], i)) << rows[i];
    }
    const CollectionCheck check = checkCollection(
        b, [](std::string_view command) { return command == "ZEILEN SORT" || command == "HILFE VERS"; });
    EXPECT_EQ(check.errors, (std::vector<std::string>{
                                "Zeile 4: doppelter Merkmalscode (Aza).",
                                "Zeile 5: Merkmal ohne Ausprägung.",
                                "Zeile 6: unbekannte Zeichenfolge (GIBTS NICHT)",
                            }));
    ASSERT_GE(check.lines.size(), 2u);
    EXPECT_EQ(check.lines[0], "T;Aza000000000000000000000000000;;AAllgemein;zaErster;ZEILEN SORT;0");
    EXPECT_EQ(check.lines[1],
              "T;Azb000000000000000000000000000;;AAllgemein;zbZweiter;HILFE VERS;;&SUB;Erster");
    EXPECT_EQ(check.lines.back(), "T;B00000000000000000000000000000;;BAnderes");
    // What the check writes reads back as the same macros.
    std::string text;
    for (const std::string& l : check.lines) text += l + "\n";
    const MacroCollection back = MacroCollection::parse(text);
    ASSERT_NE(back.find("Zweiter"), nullptr);
    EXPECT_EQ(back.find("Zweiter")->contents, "HILFE VERS;;&SUB;Erster");
}

// The entry code holds 30 characters: a leaf below 28 levels fills it, deeper entries are refused.
TEST(Macro, CollectionCodeLength) {
    struct Case {
        int levels;
        bool leaf;
        const char* error;  // "" when the row is accepted
    };
    const Case cases[] = {
        {28, true, ""},
        {29, true, "Zeile 1: Merkmalscode länger als 30 Zeichen."},
        {30, false, ""},
        {31, false, "Zeile 1: Merkmalscode länger als 30 Zeichen."},
        {31, true, "Zeile 1: Merkmalscode länger als 30 Zeichen."},
    };
    for (const Case& c : cases) {
        TEditBuffer b;
        std::string row = "T;;";
        for (int i = 0; i < c.levels; ++i) row += ";AStufe";
        if (c.leaf) row += ";zaBlatt;HILFE VERS";
        b.InsCols(0, c.levels + 2);
        b.InsRow('K', 0);
        ASSERT_TRUE(b.PutRow('K', row, 0));
        const CollectionCheck check = checkCollection(b, [](std::string_view) { return true; });
        if (*c.error == 0) {
            EXPECT_TRUE(check.errors.empty()) << c.levels;
            ASSERT_EQ(check.lines.size(), 1u);
            EXPECT_EQ(check.lines[0].substr(0, 33),
                      "T;" + std::string(c.levels, 'A') + (c.leaf ? "za;" : ";"));
        } else {
            EXPECT_EQ(check.errors, std::vector<std::string>{c.error}) << c.levels;
        }
    }
}

TEST(Macro, CommandsOfTheMacroMenu) {
    Editor e;
    TEditBuffer& b = e.session.buffer();
    b.Clear();
    b.InsCols(0, 4);
    b.InsRows('K', 0, 2);
    ASSERT_TRUE(b.PutRow('K', "T;;;AAllgemein;zaProbe;ZEILEN SORT;p", 0));
    ASSERT_TRUE(b.PutRow('K', "T;;;AAllgemein;zbVersion;HILFE VERS", 1));
    const std::string file = e.dir.file("makros.col");

    // Checked and written, the table's macros become the collection the menu runs.
    ASSERT_TRUE(e.run("MODULE MAKROS PRÜF;" + file).ok());
    EXPECT_EQ(testing::readBytes(file),
              "T;Aza000000000000000000000000000;;AAllgemein;zaProbe;ZEILEN SORT;p\r\n"
              "T;Azb000000000000000000000000000;;AAllgemein;zbVersion;HILFE VERS\r\n");
    EXPECT_EQ(e.session.settings().MakroName, file);
    ASSERT_TRUE(e.run("MODULE MAKROS MAKRO;1").ok());
    EXPECT_EQ(e.trace, "p");
    EXPECT_EQ(e.ui.messages().back().second, "Makro beendet.");
    // Step by step, each statement is shown before it runs.
    ASSERT_TRUE(e.run("MODULE MAKROS SCHRITT;2").ok());
    const auto& shown = e.ui.messages();
    ASSERT_GE(shown.size(), 4u);
    EXPECT_EQ(shown[shown.size() - 3].second, "HILFE VERS\nVersion\n");
    EXPECT_FALSE(e.session.run().stepMode);
    // A line of the list that is not there is refused; a missing collection is said.
    EXPECT_FALSE(e.run("MODULE MAKROS MAKRO;3").ok());
    e.session.settings().MakroName = e.dir.file("fehlt.col");
    EXPECT_FALSE(e.run("MODULE MAKROS MAKRO;1").ok());
    EXPECT_EQ(e.ui.messages().back().second,
              "Makro-Datei " + e.dir.file("fehlt.col") + " nicht gefunden. Bitte wählen.");

    // A table with a fault is not written: the list of faults is shown.
    ASSERT_TRUE(b.PutRow('K', "T;;;AAllgemein;zaProbe;GIBTS NICHT", 1));
    e.ui.addToken("1");  // closes the list of faults
    EXPECT_FALSE(e.run("MODULE MAKROS PRÜF;" + e.dir.file("neu.col")).ok());
    EXPECT_FALSE(fileExists(e.dir.file("neu.col")));

    // A saved recording read back: its lines are kept while recording is on, then an empty line.
    testing::writeBytes(e.dir.file("rec.txt"), "Menu;1;A\r\nButton;2;B\r\n");
    ASSERT_TRUE(e.run("MODULE AUFZ AUFZ;;MODULE AUFZ GESP;" + e.dir.file("rec.txt")).ok());
    EXPECT_EQ(e.session.recordingList().lines(), (std::vector<std::string>{"Menu;1;A", "Button;2;B", ""}));
}

TEST(Macro, Variables) {
    Editor e;
    TEditBuffer& b = e.session.buffer();
    b.Clear();
    b.InsCols(0, 2);
    b.InsRow('K', 0);
    ASSERT_TRUE(b.PutRow('K', "Z;Datum;;1.5.2020;2.5.2020", 0));
    b.InsRows('A', 0, 2);
    ASSERT_TRUE(b.PutRow('A', "A;Carex nigra;;1;+", 0));
    ASSERT_TRUE(b.PutRow('A', "A;Poa annua;;;2", 1));
    e.session.cursor().grid = Grid::Covers;
    e.session.cursor().col = 1;
    e.session.cursor().row = 1;
    b.mark(MarkSet::MroA, 0);
    b.mark(MarkSet::McoR, 0);
    b.mark(MarkSet::McoR, 1);

    const Status s = e.run(
        "BEARB VARIABLE CURSOR;0;"       // variable 1 := "4 2 2"
        "BEARB VARIABLE FELDINHALT;1;"   // variable 2 := "2"
        "BEARB VARIABLE MANUELL;2 neu;"  // variable 3 := "neu"
        "BEARB VARIABLE ANZAHL;3;"       // variable 4 := "3 0 2 0 1"
        "&IF#4>2;nicht da;"              // true: the missing macro stops the run here
    );
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(e.session.run().variables[0], "4 2 2");
    EXPECT_EQ(e.session.run().variables[1], "2");
    EXPECT_EQ(e.session.run().variables[2], "neu");
    EXPECT_EQ(e.session.run().variables[3], "3 0 2 0 1");

    // Back to the registered position, then its contents written into another cell with the typing
    // rules (";" becomes ",").
    e.session.run().variables[4] = "a;b";
    e.session.cursor().col = 0;
    e.session.cursor().row = 0;
    ASSERT_TRUE(e.run("BEARB VARIABLE ZU;0;BEARB VARIABLE INHALT;4").ok());
    EXPECT_EQ(e.session.cursor().grid, Grid::Covers);
    EXPECT_EQ(b.Get('A', 1, 1), "a,b");
    // A variable that holds no position, or one outside the table, leaves the cursor.
    for (const char* v : {"4 9 9", "zwei 1 1", "4 1"}) {
        e.session.run().variables[0] = v;
        ASSERT_TRUE(e.run("BEARB VARIABLE ZU;0").ok());
        EXPECT_EQ(e.session.cursor().col, 1) << v;
        EXPECT_EQ(e.session.cursor().row, 1) << v;
    }
    // In the row-name grid the variable becomes the name.
    e.session.cursor().grid = Grid::SpeciesNames;
    e.session.run().variables[5] = "Poa trivialis";
    ASSERT_TRUE(e.run("BEARB VARIABLE INHALT;5").ok());
    EXPECT_EQ(b.GetZl('A', 1), "Poa trivialis");
}

}  // namespace
}  // namespace tav
