// A question the user declines ends the command the same way in every family: the table stays as it
// was, nothing is shown, the status is cancelled, and a macro goes on with its next statement. Only a
// failure stops a macro, and a question that nobody was there to answer is one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text.h"
#include "editor/caption_path.h"
#include "support/editor_fixture.h"

namespace tav {
namespace {

struct Editor : testing::EditorFixture {
    Editor() {
        openSample("dune.tab");
        for (bool& locked : session.view().gridLocked) locked = true;
    }
    void placeCursor() {
        session.cursor().grid = Grid::Covers;
        session.cursor().row = 0;
        session.cursor().col = 0;
    }
};

TEST(CancelledCommands, DeclinedUnlockLeavesTheTableAndTheMacroGoesOn) {
    struct Case {
        const char* command;  // caption path
        const char* before;   // the answers to the questions asked before the unlock question
    };
    const Case cases[] = {
        {"ZEILEN NEUE DAVOR", ""},          // grid editing
        {"ZEILEN SORT", ""},                // sorting, through the editable-grid wrapper
        {"ZEILEN ZEILEN*VERSCHM MIT", ""},  // merging, through the wrapper
        {"BEARB F*BEARBEITEN GROSS", ""},   // field operations
        {"BEARB ERSETZEN", "poa x"},        // find and replace: asks its texts first
        {"BERECHNEN FELDER", ""},           // formulas
    };
    // "N" declines, "C" cancels; no answer at all leaves the table as it is too, but fails the command.
    const std::vector<std::string> answers = {"N", "C", ""};
    for (const Case& c : cases) {
        for (const std::string& answer : answers) {
            const std::string tokens = std::string(c.before) + (answer.empty() ? "" : " " + answer);
            SCOPED_TRACE(std::string(c.command) + ";" + tokens);
            Editor e;
            const CommandEntry* entry = findByCaptionPath(c.command, e.session.catalogue());
            ASSERT_NE(entry, nullptr);
            const std::string table = e.savedTable();

            // From the menu.
            e.placeCursor();
            for (const std::string& t : splitFields(tokens, " "))
                if (!t.empty()) e.ui.addToken(t);
            const Status done = e.dispatcher.execute(e.session, *entry, CommandSource::Menu);
            const std::size_t unanswered = answer.empty() ? 1 : 0;
            EXPECT_EQ(done.isCancelled(), !unanswered);
            EXPECT_EQ(done.failed(), unanswered == 1);
            EXPECT_TRUE(done.messages().empty()) << done.plain();
            // The command shows nothing; only the script's log notes a question nobody answered.
            EXPECT_EQ(e.ui.cancelledDialogs().size(), unanswered);
            EXPECT_EQ(e.ui.messages().size(), unanswered) << e.lastMessage();
            EXPECT_EQ(e.ui.tokensLeft(), 0u);
            EXPECT_EQ(e.savedTable(), table);

            // In a macro: the next statement runs, unless the question went unanswered.
            e.placeCursor();
            const Status ran = e.run(std::string(c.command) + ";" + tokens + ";BEARB CURSOR IN ARTNAMEN;");
            EXPECT_EQ(ran.ok(), !unanswered) << ran.plain();
            EXPECT_EQ(e.session.cursor().grid, unanswered ? Grid::Covers : Grid::SpeciesNames);
            EXPECT_EQ(e.ui.messages().size(), 2 * unanswered) << e.lastMessage();
            EXPECT_EQ(e.savedTable(), table);
        }
    }
}

// The same command, unlocked but failing (merging needs two marked rows), stops the macro.
TEST(CancelledCommands, AFailureStopsTheMacro) {
    Editor e;
    e.placeCursor();
    const Status ran = e.run("ZEILEN ZEILEN*VERSCHM MIT;Y;BEARB CURSOR IN ARTNAMEN;");
    EXPECT_TRUE(ran.failed());
    EXPECT_NE(ran.plain().find("MacroNotDone"), std::string::npos) << ran.plain();
    EXPECT_EQ(e.session.cursor().grid, Grid::Covers);
}

}  // namespace
}  // namespace tav
