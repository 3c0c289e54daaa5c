// Running a command of the registry: the recording line it writes first, then its handler or the
// message that it is not available.

#include "editor/dispatch.h"

#include <gtest/gtest.h>

#include "editor/command_registry.h"
#include "editor/menus/compute_ids.h"
#include "editor/menus/edit_ids.h"
#include "editor/menus/file_ids.h"
#include "editor/menus/help_ids.h"
#include "editor/menus/modules_ids.h"
#include "editor/menus/options_ids.h"
#include "editor/session.h"
#include "platform/script_ui.h"
#include "support/editor_fixture.h"
#include "support/test_files.h"

namespace tav {
namespace {

using testing::TempDir;

constexpr std::int64_t kRecordToggle = cmd::kRecordToggle;
constexpr std::int64_t kClearRecording = cmd::kClearRecording;
constexpr std::int64_t kScatter = 109050100;  // "Streudiagramm", a command not built

struct Editor : testing::EditorFixture {
    Status execute(std::int64_t number, CommandSource source = CommandSource::Menu) {
        return dispatcher.execute(session, *commands::find(number), source);
    }
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const auto& [kind, text] : ui.messages()) out.push_back(text);
        return out;
    }
};

TEST(Dispatch, RecordingLines) {
    Editor run;
    // Room for the cursor: after every command it is kept inside the table.
    run.session.buffer().InsRows('A', 0, 20);
    run.session.buffer().InsCols(0, 20);
    run.session.cursor().grid = Grid::Covers;
    run.session.cursor().col = 2;
    run.session.cursor().row = 11;
    run.session.buffer().mark(MarkSet::MroA, 1);
    run.session.buffer().mark(MarkSet::MroA, 4);
    ASSERT_TRUE(run.execute(kRecordToggle).ok());
    // The command is recorded before it runs, even when it then says it is not available.
    EXPECT_FALSE(run.execute(kScatter).ok());
    EXPECT_EQ(run.messages().back(), "Streudiagramm: noch nicht verfügbar.");

    run.session.buffer().mark(MarkSet::MroK, 0);
    run.session.buffer().mark(MarkSet::McoL, 0);
    run.session.buffer().mark(MarkSet::McoR, 6);
    run.session.buffer().mark(MarkSet::McoR, 2);
    run.session.grid(Grid::Covers).selOn = true;
    (void)run.execute(kScatter, CommandSource::Button);

    // The name grids have one column: theirs is the first releve of the window.
    run.session.buffer().ClearM();
    run.session.grid(Grid::Covers).selOn = false;
    run.session.cursor().grid = Grid::SpeciesNames;
    run.session.view().windowStart.releve = 9;
    (void)run.execute(kScatter);

    EXPECT_EQ(run.session.recordingList().lines(),
              (std::vector<std::string>{
                  "Menu;109090100;Aufzeichnen (ein/aus);CursorPos 4,3,12;MarkedSpecies 2,5",
                  "Menu;109050100;Streudiagramm;CursorPos 4,3,12;MarkedSpecies 2,5",
                  "Button;109050100;Streudiagramm;CursorPos 4,3,12;MarkedHeader 1;MarkedSpecies 2,5;"
                  "MarkedLeft 1;MarkedCols 3,7;MarkedRange",
                  "Menu;109050100;Streudiagramm;CursorPos 3,10,12",
              }));
}

TEST(Dispatch, RecordingOnAndOff) {
    Editor run;
    (void)run.execute(kScatter);  // off: nothing
    ASSERT_TRUE(run.execute(kRecordToggle).ok());
    ASSERT_TRUE(run.execute(kClearRecording).ok());  // empties the list, then records an empty line
    (void)run.execute(kScatter);
    ASSERT_TRUE(run.execute(kRecordToggle).ok());  // switching off is not recorded
    (void)run.execute(kScatter);
    EXPECT_EQ(run.session.recordingList().lines(),
              (std::vector<std::string>{"", "Menu;109050100;Streudiagramm;CursorPos 1,1,1"}));
    EXPECT_FALSE(run.session.recordingList().on());
    // The choice dialogs record only while recording is on.
    EXPECT_FALSE(run.session.ui().RecordLine);
}

TEST(Dispatch, CommandsThatAreNotImplementedSayWhichFeature) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {cmd::kPrint, "Druckausgabe"},
        {cmd::kTimeSeries, "Zeitreihen"},
        {cmd::kTransposeHeader3d, "Transpose3d"},
        {cmd::kDeleteSpeciesList, "Artenliste löschen"},
        {cmd::kDeleteDataSet, "Datenmenge löschen"},
        {cmd::kRasterPairs, "Grids paarweise"},
        {cmd::kTableEncoding, "Codierung Tabellen"},
    };
    for (const auto& [number, name] : cases) {
        Editor run;
        EXPECT_FALSE(run.execute(number).ok()) << number;
        EXPECT_EQ(run.messages(),
                  std::vector<std::string>{std::string(name) + ": noch nicht implementiert."});
    }
}

TEST(Dispatch, BuiltCommands) {
    Editor run;
    ASSERT_TRUE(run.execute(cmd::kVersion).ok());  // "Version"
    EXPECT_EQ(run.messages().back().rfind("Tavolex, Version ", 0), 0u) << run.messages().back();

    run.session.buffer().mark(MarkSet::McoR, 0);
    ASSERT_TRUE(run.execute(cmd::kClearMarks).ok());  // "Markierung aufheben"
    EXPECT_FALSE(run.session.buffer().CheckM());

    // A handler added later replaces the message that the command is not available.
    run.dispatcher.add(kScatter, [](Session& s, const CommandEntry&) {
        s.ui().showInfo("sortiert");
        return Status();
    });
    EXPECT_TRUE(run.dispatcher.available(kScatter));
    ASSERT_TRUE(run.execute(kScatter).ok());
    EXPECT_EQ(run.messages().back(), "sortiert");
}

// The families name only commands of the registry, and no submenu or command kept as not implemented
// gets a handler that would hide what it is.
TEST(Dispatch, HandlersBelongToCommandsOfTheRegistry) {
    Editor run;
    EXPECT_EQ(run.dispatcher.refused(), std::vector<std::string>{});
    for (const CommandEntry& e : commands::allCommands()) {
        if (e.has(kSubmenu) || e.has(kNotImplemented)) {
            EXPECT_FALSE(run.dispatcher.available(e)) << e.number;
        }
    }

    Dispatcher d;
    d.add(101999999, [](Session&) { return Status(); });  // no such command
    d.add(101090000, [](Session&) { return Status(); });  // "Import", a submenu
    d.addUnnumbered("Kein solcher Eintrag", [](Session&, const CommandEntry&) { return Status(); });
    d.addChecked(109999900, [](const Session&, const CommandEntry&) { return true; });
    EXPECT_EQ(d.refused(),
              (std::vector<std::string>{"101999999", "101090000", "Kein solcher Eintrag", "109999900"}));
    EXPECT_FALSE(d.available(101999999));
    EXPECT_FALSE(d.available(101090000));
}

TEST(Dispatch, InvalidCoversAreReportedOnceAfterTheCommand) {
    Editor run;
    int redrawn = 0;
    run.dispatcher.redisplay = [&redrawn](Session&, const CommandEntry&) { ++redrawn; };
    run.dispatcher.add(kScatter, [](Session& s, const CommandEntry&) {
        for (int i = 0; i < 3; ++i) ++s.coverCounts().CodeErrCt;
        return Status();
    });
    ASSERT_TRUE(run.execute(kScatter).ok());
    ASSERT_TRUE(run.execute(kScatter).ok());
    const std::vector<std::string> shown = run.messages();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].rfind("3 mal eine ungültige Deckung", 0), 0u) << shown[1];
    EXPECT_EQ(redrawn, 2);
}

// A command whose memory runs out (an allocation or a length beyond what a vector can hold) ends with a
// message and a failure; what it had changed of the table is taken back, and the program goes on.
TEST(Dispatch, ACommandOutOfMemoryLeavesTheTableAsItWas) {
    Editor run;
    run.openLines({"T;Nr;;a;b", "A;s1;;1;"});
    const std::vector<std::string> before = run.rowLines('A');
    const std::function<void()> failures[] = {[] { throw std::bad_alloc(); },
                                              [] { std::vector<double>().reserve(std::size_t(-1) / 4); }};
    for (const auto& fail : failures) {
        run.dispatcher.add(kScatter, [&fail](Session& s, const CommandEntry&) {
            s.buffer().Put('A', "5", 1, 0);
            fail();
            return Status();
        });
        const Status done = run.execute(kScatter);
        EXPECT_FALSE(done.ok());
        EXPECT_FALSE(done.isCancelled());
        EXPECT_EQ(run.messages().back(),
                  "Streudiagramm: nicht genug Arbeitsspeicher. Der Befehl wurde abgebrochen, die Tabelle ist "
                  "wie vorher.");
        EXPECT_EQ(run.rowLines('A'), before);
    }
    ASSERT_TRUE(run.execute(cmd::kVersion).ok());
}

TEST(Dispatch, ACopyButtonWithASelection) {
    Editor run;
    ASSERT_TRUE(run.execute(kRecordToggle).ok());
    run.session.recordingList().clear();
    run.session.cursor().grid = Grid::Covers;
    run.session.cursor().col = 6;
    run.session.cursor().row = 2;
    run.session.grid(Grid::Covers).selOn = true;
    (void)run.execute(cmd::kCopy, CommandSource::Button);
    EXPECT_EQ(run.session.recordingList().lines(),
              std::vector<std::string>{"Button;102030000;Kopieren;CursorPos 4,7,3;MarkedRange"});
}

TEST(Dispatch, ANewTableRecordsTheFirstCellOfTheFirstGrid) {
    Editor run;
    run.session.cursor().grid = Grid::Covers;
    run.session.cursor().col = 5;
    run.session.cursor().row = 7;
    run.session.grid(Grid::Covers).selOn = true;
    ASSERT_TRUE(run.session.newTable().ok());
    ASSERT_TRUE(run.execute(kRecordToggle).ok());
    EXPECT_EQ(run.session.recordingList().lines(),
              std::vector<std::string>{"Menu;109090100;Aufzeichnen (ein/aus);CursorPos 1,1,1"});
}

}  // namespace
}  // namespace tav
