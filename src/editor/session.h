#pragma once
// Session: everything that lives for the whole program run, owned in one place so that the desktop
// window and the batch runner are both mere views of it. It holds the settings, the catalogue, the
// dialog layer over the front end's port, the one table buffer, the cover-code interpreter, the species
// database (or none), the undo and recording lists, the random generator and the editor state that
// every command shares, each part a named object behind an accessor: the cursor, the view of the grids,
// the marking clicks, the run state (busy, abort, macro variables), the input filter, the header-field
// list, file name and modified flag. A command family keeps its own memory (the answers of its dialogs,
// its lists) as a FamilyState of its own type, which the session holds without knowing it.
//
// Start-up and the file operations report information and warnings through the port as they go and
// return their failure as a Status for the front end to show. The one error shown here is what start-up
// goes on without: a template or a table named at start that cannot be read (start-up still succeeds).

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/random.h"
#include "core/status.h"
#include "editor/editor_hooks.h"
#include "editor/field_list.h"
#include "editor/margins.h"
#include "editor/recording_list.h"
#include "editor/tv_grid.h"
#include "editor/undo_list.h"
#include "env/catalogue.h"
#include "env/dialog_ui.h"
#include "env/macro_answers.h"
#include "env/project_settings.h"
#include "platform/progress.h"
#include "platform/ui_port.h"
#include "species/art_db.h"
#include "table/edit_buffer.h"
#include "table/table_change.h"
#include "values/deck_inter.h"

namespace tav {

// The name of a table that has no file yet.
inline constexpr std::string_view kUnnamedTable = "NoName.tab";

// Where the settings of a run come from.
enum class SettingsSource {
    Installation,  // the work environment the installation file names (the desktop program)
    File,          // an explicitly given settings file; failing to read it fails start-up
    Defaults,      // no work environment: the program's defaults
};

struct StartOptions {
    // The text catalogue; empty: beside the program or in share/tavolex of its installation prefix.
    std::string catalogueFile;
    // The shared data folder; empty: the system's (see systemDataFolder).
    std::string dataFolder;
    SettingsSource settingsSource = SettingsSource::Installation;
    std::string settingsFile;  // with SettingsSource::File
    // Runs once the settings are read and before they reach the objects of the run, so that a front end
    // can lay its own options (a command line) over the work environment. A failure ends start-up.
    std::function<Status(TProjectSettings&)> adjustSettings;
    // The species database: unset opens the one the work environment names (when a settings file was
    // read and the database exists; a failure leaves none open); an empty text opens none; a file name
    // opens that one, and failing to open it fails start-up.
    std::optional<std::string> speciesDb;
    // With an explicit speciesDb: a missing database is created empty (to import a species list into).
    bool createSpeciesDb = false;
    // Whether a table read the cover codes with the system that comes with it (Session::tableCoverFile);
    // off when the user named a system for the whole run.
    bool tableCoverSystems = true;
    // The table to open last, in the layout given; empty: the new table from the template stays.
    std::string tableFile;
    int tableLayout = kLayoutNative;
};

// The first releve and the first header and species rows the grids show.
struct WindowStart {
    int releve = 0;
    int headerRow = 0;
    int speciesRow = 0;
};

// One record a species lookup found.
struct SpeciesMatch {
    int key = 0;
    std::string name;
    int acceptedKey = -1;
};

// Where the user works: the active grid (none until a table is shown, a new or opened table starts in
// the field names) and its cursor in buffer coordinates, 0-based: releve column and header or species
// row, as the recording and the cursor commands read it.
struct Cursor {
    std::optional<Grid> grid;
    int col = 0;
    int row = 0;
};

// How the grids show the table.
struct TableView {
    // Where the grids' pages begin, and the first row of each part and the first releve the screen
    // shows (a little after the window start).
    WindowStart windowStart;
    WindowStart screenTop;
    // The width of the left grids and the height of the upper ones in pixels as the desktop shows
    // them; the boundary commands start from these while the settings hold no size.
    int shownLeftWidth = 300;
    int shownUpperHeight = 200;
    // The grids locked against editing ("Gitter sperren"); not stored.
    std::array<bool, 4> gridLocked{};
    bool& locked(Grid g) { return gridLocked[gridIndex(g)]; }
    bool locked(Grid g) const { return gridLocked[gridIndex(g)]; }
    // The menus show each caption after its command number ("Anweisungsnummern anzeigen").
    bool showCommandNumbers = false;
};

// Marking clicks: the index of the last plain click and the one before (-1 for none), and what the last
// click marked (0 nothing yet, 1 rows, 2 columns).
struct MarkingClicks {
    int anchor = -1;
    int previousAnchor = -1;
    int last = 0;
};

// The state of running commands and macros.
struct RunState {
    bool busy = false;
    bool abortRequested = false;
    // A macro runs statement by statement, each shown before it runs.
    bool stepMode = false;
    // The eight text variables of the macros, numbered 1 … 8 by the user (0 … 7 here); empty at start
    // and kept for the whole run.
    std::array<std::string, 8> variables;
};

// The input filter: records of the species database that name lookups offer while it is on.
struct InputFilter {
    TMenge set;
    bool on = false;
};

// The base of what a command family keeps in the session between its commands (Session::familyState).
class FamilyState {
  public:
    virtual ~FamilyState() = default;
    // A new or opened table replaced the one the state was about.
    virtual void tableReplaced() {}
};

class Session {
  public:
    // frontEnd answers the dialogs the macro layer leaves open and shows the messages; it must outlive
    // the session. Without a seed the random generator is seeded from the clock.
    explicit Session(UiPort& frontEnd, std::optional<std::uint64_t> seed = std::nullopt);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Start-up in the order the objects depend on each other: catalogue, data folder, settings, the
    // settings applied to every object, the new table from the template, the species database, the
    // table named by the front end.
    Status start(const StartOptions& options);

    // Lays the current settings onto every object of the run: catalogue language, the buffer's text
    // layout settings, the cover-code interpreter, the species database's settings and the buffer's
    // species-name test. Call it after every change of the settings.
    void applySettings();

    // Failed with the reason when the configured cover-code system could not be used (system 1 serves
    // instead). Set by applySettings, which reports only the information about a missing definition
    // file; the front end decides whether the run can go on without the system.
    const Status& coverStatus() const { return coverStatus_; }

    // A table may come with its own cover-code system: a definition file of its name with the extension
    // ".$dc" beside it (the sample tables have one). While such a table is open its covers are read with
    // that system; the system of the work environment stays set and serves again with the next table
    // that has none. The definition file in use, empty when the work environment's system serves.
    const std::string& tableCoverFile() const { return tableCover_; }
    // The user chose a system: it serves from now on, also for the open table, once applySettings lays
    // it on.
    void dropTableCoverSystem();

    // Shows what the cover codes of one operation met (CoverCounts::message) once, as an information in
    // the user's language that names the menu item choosing the system; nothing when all counts are 0.
    void CheckErrCount(const CoverCounts& counts);

    // Text imports take the delimiter and qualifier of the settings without asking for them.
    void keepDelimiterOfSettings();

    // ---- files
    // A new table from the template of the work environment (the minimal empty table when there is
    // none, or it cannot be read: the status says why), unnamed and unmodified.
    Status newTable();
    // Reads a table file (layout 1) or a text layout. A table file gives the current file name; an
    // import is named after the file with ".tab" and marked modified, unless such a table exists (then
    // it stays unnamed, so saving cannot overwrite it without asking). A table that could not be read
    // leaves a new table from the template; the status holds why, followed by any trouble with the
    // template, and the value tells a cancelled or aborted read from an unreadable file.
    Result<ReadResult> openTable(const std::string& file, int layout, Progress& progress);
    // Writes the table in the native layout under file (the previous version becomes the backup); the
    // file becomes the current file name and the table counts as saved.
    Status saveTable(const std::string& file, Progress& progress);
    // Writes the whole table in a text layout; the table keeps its name and modified flag.
    Status exportTable(int layout, const std::string& file, Progress& progress);

    // Leaves the work environment (its settings written, its work files deleted) and takes the one in
    // file (created empty when missing) as at start: its settings, its species database, a new table.
    Status switchEnvironment(const std::string& file);

    // ---- species database
    // Imports a species list with fields separated by delimiter into the open database; the messages
    // of the import are warnings.
    Status importSpeciesList(const std::string& file, char32_t delimiter, Progress& progress);
    // Imports an indicator list into the open database: into list number without a question, or without
    // a number into the list the user names. The imported list becomes the current one of the settings.
    Status importIndicatorList(const std::string& file, char32_t delimiter, Progress& progress,
                               std::optional<int> number);
    // Makes indicator list number (1 … 99) the current one: in the settings and in the open database.
    void useIndicatorList(int number);
    // Opens the species database in file (a new empty one with create, replacing what was there) and
    // names it in the settings.
    Status useSpeciesDb(const std::string& file, bool create);
    // The records a name finds; none when there is no database.
    std::vector<SpeciesMatch> lookupSpecies(const std::string& name);

    // ---- the objects of the run
    TProjectSettings& settings() { return settings_; }
    const TProjectSettings& settings() const { return settings_; }
    const Catalogue& catalogue() const { return catalogue_; }
    // Every layer asks its questions here: a running macro answers first, then the front end.
    DialogUi& ui() { return dialogUi_; }
    MacroAnswers& macroAnswers() { return macro_; }
    // A message as the user reads it: its catalogue keys in the current language.
    std::string shownText(const Message& m) const;
    TEditBuffer& buffer() { return buffer_; }
    const TEditBuffer& buffer() const { return buffer_; }
    TDeckInter& coverInterpreter() { return deck_; }
    TArtDb* speciesDb() { return db_.get(); }
    UndoList& undoList() { return undo_; }
    // The statistics the margins show, kept until the table changes.
    MarginCache& margins() { return margins_; }
    RecordingList& recordingList() { return recording_; }
    const RecordingList& recordingList() const { return recording_; }
    Random& random() { return random_; }
    std::uint64_t seed() const { return seed_; }

    // ---- shared editor state
    Cursor& cursor() { return cursor_; }
    const Cursor& cursor() const { return cursor_; }
    // The four grids' own state.
    TVGrid& grid(Grid g) { return grids_[gridIndex(g)]; }
    const TVGrid& grid(Grid g) const { return grids_[gridIndex(g)]; }
    TableView& view() { return view_; }
    const TableView& view() const { return view_; }
    // Some grid shows a selection rectangle.
    bool anySelection() const;
    MarkingClicks& marking() { return marking_; }
    RunState& run() { return run_; }
    const RunState& run() const { return run_; }
    InputFilter& inputFilter() { return inputFilter_; }
    const InputFilter& inputFilter() const { return inputFilter_; }
    // The header-field list (setting AngName), read at start and by "Angaben wählen".
    FieldList& fieldList() { return fieldList_; }
    const FieldList& fieldList() const { return fieldList_; }
    // Reads the header-field list of the settings; the additions of its "$/Z" line reach the name checks
    // of the species database.
    void loadFieldList();
    const std::string& fileName() const { return fileName_; }
    // Renames the table without writing it ("Tabelle temporär machen", a save under a new name).
    void setFileName(std::string name) { fileName_ = std::move(name); }
    bool modified() const { return modified_; }
    void setModified(bool m) { modified_ = m; }
    // The invalid cover codes the running command met: emptied before each command, reported once after
    // it. Commands that read covers add their counts here.
    CoverCounts& coverCounts() { return coverCounts_; }

    // What a command family keeps between its commands for the whole run (the answers of its dialogs,
    // its lists), made on first use. T derives from FamilyState.
    template <class T>
    T& familyState() {
        static const char key = 0;
        std::unique_ptr<FamilyState>& slot = familyStates_[&key];
        if (!slot) slot = std::make_unique<T>();
        return static_cast<T&>(*slot);
    }
    // Made on first use as well: the state is the family's, not part of what a const session shows.
    template <class T>
    const T& familyState() const {
        return const_cast<Session*>(this)->familyState<T>();
    }
    // The settings as they were read at start ("Zwischenspeichern" takes a new copy).
    RProjectSettings& settingsSnapshot() { return settingsSnapshot_; }
    // What the command families add to typing, moving and the margins.
    EditorHooks& hooks() { return hooks_; }

    // The front end's progress display (status text, bar, Esc); nothing is shown until it sets one.
    Progress& progress() { return *progress_; }
    void setProgress(Progress* p) { progress_ = p ? p : &noProgress(); }

    // Shows the messages of a status through the front end, catalogue keys in the current language.
    void report(const Status& status);

  private:
    std::array<TVGrid, 4> grids_{TVGrid(Grid::FieldNames), TVGrid(Grid::HeaderValues),
                                 TVGrid(Grid::SpeciesNames), TVGrid(Grid::Covers)};
    // Every change of the table's contents or order marks it modified; marking and replacing the whole
    // table (opening, a new table) do not.
    class ModifiedFlag : public TableObserver {
      public:
        explicit ModifiedFlag(bool& flag) : flag_(flag) {}
        void tableChanged(const TableChange& c) override { note(c); }
        void tableReverted(const TableChange& c) override { note(c); }

      private:
        void note(const TableChange& c) {
            if (c.kind != TableChange::Kind::Marks && c.kind != TableChange::Kind::Replace) flag_ = true;
        }
        bool& flag_;
    };

    Status loadCatalogue(const std::string& file);
    Status loadSettings(const StartOptions& options);
    Status openSpeciesDb(const std::string& file, bool create);
    void openNamedSpeciesDb();
    ArtDbSettings speciesSettings() const;
    void applySpeciesSettings();
    void applyCoverSettings();
    // Takes the cover-code system that comes with the table file (none for an empty name).
    void useTableCoverSystem(const std::string& tableFile);
    void resetEditorState();

    UiPort& front_;
    Catalogue catalogue_;
    TProjectSettings settings_;
    MacroAnswers macro_;
    DialogUi dialogUi_;
    TEditBuffer buffer_;
    TDeckInter deck_;
    std::unique_ptr<TArtDb> db_;
    UndoList undo_;
    RecordingList recording_;
    std::uint64_t seed_;
    Random random_;
    Status coverStatus_;
    bool tableCoverSystems_ = true;
    std::string tableCover_;
    std::string fileName_{kUnnamedTable};
    Progress* progress_ = &noProgress();
    EditorHooks hooks_;
    Cursor cursor_;
    TableView view_;
    MarkingClicks marking_;
    RunState run_;
    InputFilter inputFilter_;
    FieldList fieldList_;
    CoverCounts coverCounts_;
    RProjectSettings settingsSnapshot_;
    std::unordered_map<const void*, std::unique_ptr<FamilyState>> familyStates_;
    bool modified_ = false;
    ModifiedFlag modifiedFlag_{modified_};
    MarginCache margins_{buffer_, deck_};
};

// The catalogue of the running program: beside it, or in share/tavolex of its installation prefix.
std::string programCataloguePath();

}  // namespace tav
