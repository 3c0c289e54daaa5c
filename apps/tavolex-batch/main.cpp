// tavolex-batch: the headless runner, a view of a Session over ScriptUi. Reads a table, writes it back or
// exports it, and reports what it did. Messages go to stderr with their prefix; results to stdout.

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "commands/families.h"
#include "commands/macros/macro_commands.h"
#include "core/file_io.h"
#include "core/text.h"
#include "editor/command_registry.h"
#include "editor/dispatch.h"
#include "editor/grid_control.h"
#include "editor/help_pages.h"
#include "editor/macro_collection.h"
#include "editor/session.h"
#include "editor/statements.h"
#include "options.h"
#include "platform/script_ui.h"
#include "reports.h"

namespace {

using batch::kDone;
using batch::kFileError;
using batch::kStatementFailed;
using batch::kUsage;
using batch::Options;

// Results printed to stdout that never arrived (a full disk, a closed pipe) are a failed run.
int finishOutput(int status) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "error: the results could not be written to the standard output\n");
        return kFileError;
    }
    return status;
}

// One line per menu command. Number first and status last, so the caption path between them may be split
// at its own ";" by whoever reads the list.
void printCommands(const tav::Catalogue& catalogue, const tav::Dispatcher& dispatcher) {
    for (const tav::CommandEntry& e : tav::commands::allCommands()) {
        const std::string path = tav::commands::captionPath(e, catalogue);
        const std::string_view owner = tav::commands::ownerName(e.owner);
        const bool available = dispatcher.available(e);
        const char* status = e.has(tav::kSubmenu) ? "Untermenü" : available ? "verfügbar" : "nicht verfügbar";
        std::printf("%lld;%s;%.*s;%s\n", static_cast<long long>(e.number), path.c_str(),
                    static_cast<int>(owner.size()), owner.data(), status);
    }
}

// The cursor and the marks the options give, checked against the table that was read.
tav::Status placeCursorAndMarks(tav::Session& session, const Options& o) {
    tav::TEditBuffer& buffer = session.buffer();
    const int species = buffer.GetRowCount('A');
    const int releves = buffer.GetColCount();
    for (int row : o.markRows) {
        if (row > species)
            return tav::Status::failure("--mark-rows: the table has " + std::to_string(species) +
                                        " species rows");
        buffer.mark(tav::MarkSet::MroA, row - 1);
    }
    for (int row : o.markHeaderRows) {
        if (row > buffer.GetRowCount('K'))
            return tav::Status::failure("--mark-header-rows: the table has " +
                                        std::to_string(buffer.GetRowCount('K')) + " header rows");
        buffer.mark(tav::MarkSet::MroK, row - 1);
    }
    for (int col : o.markCols) {
        if (col > releves)
            return tav::Status::failure("--mark-cols: the table has " + std::to_string(releves) + " releves");
        buffer.mark(tav::MarkSet::McoR, col - 1);
    }
    if (o.cursor) {
        const auto [grid, col, row] = *o.cursor;
        const int rows = buffer.GetRowCount(tav::gridPart(grid));
        // The name grids have a single column.
        const int cols = tav::isNameGrid(grid) ? 1 : releves;
        if (col > cols || row > rows)
            return tav::Status::failure("--cursor: grid " + std::to_string(tav::gridNumber(grid)) + " has " +
                                        std::to_string(cols) + " columns and " + std::to_string(rows) +
                                        " rows");
        session.cursor().grid = grid;
        session.cursor().col = col - 1;
        session.cursor().row = row - 1;
    }
    if (o.select) {
        const auto [c1, r1, c2, r2] = *o.select;
        // Before any --cursor the cursor stands where opening the table put it.
        const tav::Grid grid = session.cursor().grid.value_or(tav::Grid::FieldNames);
        const int rows = buffer.GetRowCount(tav::gridPart(grid));
        const bool names = tav::isNameGrid(grid);
        const int cols = names ? 1 : releves;
        if (std::max(c1, c2) > cols || std::max(r1, r2) > rows)
            return tav::Status::failure("--select: grid " + std::to_string(tav::gridNumber(grid)) + " has " +
                                        std::to_string(cols) + " columns and " + std::to_string(rows) +
                                        " rows");
        tav::TVGrid& g = session.grid(grid);
        g.selStart =
            names ? tav::CellRect{-1, r1 - 1, -1, r1 - 1} : tav::CellRect{c1 - 1, r1 - 1, c1 - 1, r1 - 1};
        tav::setSelection(session, grid, names ? -1 : c2 - 1, r2 - 1);
    }
    return {};
}

// The recording of --record, written whatever became of the statements, one line each; in the 8-bit code
// page when every character fits, as recordings are read back. The status, or kFileError when the recording
// could not be written.
int finishRecording(tav::Session& session, const Options& o, int status) {
    if (o.record.empty()) return status;
    std::string text;
    for (const std::string& line : session.recordingList().lines()) {
        text += line;
        text += "\r\n";
    }
    if (tav::fitsCp1252(text)) text = tav::utf8ToCp1252(text);
    const tav::Status written = tav::writeFileAtomically(o.record, text);
    session.report(written);
    return written ? status : kFileError;
}

// The setting Sprache holds the name of the language; its first letter counts.
const char* languageName(int language) {
    static const char* const names[] = {"Deutsch", "Francais", "Italiano", "Latina", "English"};
    return names[std::clamp(language, 0, 4)];
}

// The language of the user's locale, as the system's own programs choose the language of their messages:
// LC_ALL, else LC_MESSAGES, else LANG, an empty variable counting as unset. Its first two letters ("en" in
// "en_GB.UTF-8") name one of the catalogue's languages, or none ("C", "POSIX", a language it lacks).
std::optional<int> languageOfLocale() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        const std::string_view locale(value);
        const std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
        static const char* const codes[] = {"de", "fr", "it", "la", "en"};
        for (int i = 0; i < 5; ++i)
            if (language == codes[i]) return i;
        return std::nullopt;
    }
    return std::nullopt;
}

// Whether the work environment in file names a language of its own, rather than leaving the default:
// read once more over an empty language.
bool namesLanguage(const tav::TProjectSettings& settings, const std::string& file) {
    tav::TProjectSettings probe = settings;
    probe.Sprache.clear();
    (void)probe.ReadFromFile(file);
    return !probe.Sprache.empty();
}

// Starts the session with the work environment of --env, or the defaults; the command line wins over it.
// listDelimiter receives the delimiter the species lists are read with. The exit status when the session
// could not start.
std::optional<int> startSession(tav::Session& session, const Options& o, char32_t& listDelimiter) {
    tav::StartOptions start;
    start.settingsSource = o.env.empty() ? tav::SettingsSource::Defaults : tav::SettingsSource::File;
    start.settingsFile = o.env;
    // The runner opens only the species database it is given, never the one of the work environment.
    start.speciesDb = o.speciesDb;
    start.createSpeciesDb = !o.speciesList.empty();
    // A system named on the command line serves for every table, also one that comes with its own.
    start.tableCoverSystems = o.coverFile.empty() && o.coverSystem <= 0;
    bool delimiterIsQualifier = false;
    start.adjustSettings = [&](tav::TProjectSettings& s) {
        // A species list is read with the delimiter of the work environment: --delimiter is for text layouts.
        listDelimiter = static_cast<char32_t>(s.Diversa.DelimEinst);
        // Without a work environment names are compared with their authors, as the runner always did.
        if (o.env.empty()) s.Pruef.OhneAutor = false;
        // The language of --lang, else the one the work environment names, else the locale's.
        if (o.language >= 0) {
            s.Sprache = languageName(o.language);
        } else if (o.env.empty() || !namesLanguage(s, o.env)) {
            if (const std::optional<int> language = languageOfLocale()) s.Sprache = languageName(*language);
        }
        if (o.qualifier) s.Diversa.QualiEinst = static_cast<std::int32_t>(*o.qualifier);
        if (o.delimiter) s.Diversa.DelimEinst = static_cast<std::int32_t>(*o.delimiter);
        if (o.exportEncoding >= 0) s.Diversa.ExportEncoding = o.exportEncoding;
        if (!o.coverFile.empty()) {
            s.DeckEinst = 10;
            s.DeckName = o.coverFile;
        } else if (o.coverSystem > 0) {
            s.DeckEinst = static_cast<std::uint8_t>(o.coverSystem);
        }
        tav::Status status;
        // A qualifier that is also the delimiter would glue the fields together.
        if (s.Diversa.QualiEinst != 0 && s.Diversa.QualiEinst == s.Diversa.DelimEinst) {
            delimiterIsQualifier = true;
            status.fail();
        }
        return status;
    };
    if (tav::Status started = session.start(start); !started) {
        if (delimiterIsQualifier)
            return batch::usageError(
                "the delimiter and the qualifier must differ (one of them comes from --env or is the default "
                "tab "
                "delimiter)");
        session.report(started);
        return kFileError;
    }
    return std::nullopt;
}

// --write-help, with the texts of --help-texts.
int writeHelp(tav::Session& session, const tav::Dispatcher& dispatcher, const Options& o) {
    tav::Result<tav::HelpTexts> texts = tav::HelpTexts{};
    if (!o.helpTexts.empty()) texts = tav::readHelpTexts(o.helpTexts);
    if (!texts) {
        session.report(texts.status());
        return kFileError;
    }
    const tav::Status written = tav::writeHelpPages(
        session.catalogue(), o.writeHelp, [&dispatcher](std::int64_t n) { return dispatcher.available(n); },
        texts.value());
    session.report(written);
    return written ? kDone : kFileError;
}

// The imports into the species database, then the lookups.
int useSpeciesDb(tav::Session& session, const Options& o, char32_t listDelimiter, tav::Progress& progress) {
    if (!o.speciesList.empty()) {
        const tav::Status imported = session.importSpeciesList(o.speciesList, listDelimiter, progress);
        session.report(imported);
        if (!imported) return kFileError;
    }
    if (!o.indicatorList.empty()) {
        const tav::Status imported = session.importIndicatorList(
            o.indicatorList, listDelimiter, progress, o.indicatorNumber > 0 ? o.indicatorNumber : 1);
        session.report(imported);
        if (!imported) return kFileError;
    } else if (o.indicatorNumber > 0) {
        session.useIndicatorList(o.indicatorNumber);
    }
    // A ";" inside a name would shift the fields of the output line: it becomes "," as in table cells.
    auto field = [](std::string s) {
        std::replace(s.begin(), s.end(), ';', ',');
        return s;
    };
    for (const std::string& name : o.lookups) {
        const std::vector<tav::SpeciesMatch> found = session.lookupSpecies(name);
        for (const tav::SpeciesMatch& m : found)
            std::printf("%d;%s;%d\n", m.key, field(m.name).c_str(), m.acceptedKey);
        if (found.empty()) std::printf("0;%s;-1\n", field(name).c_str());
    }
    return kDone;
}

// The macro collection of --collection, and in it the macro of --macro. The exit status when either is
// missing.
std::optional<int> readCollection(const Options& o, std::optional<tav::MacroCollection>& collection,
                                  const tav::MacroEntry*& macro) {
    if (o.collection.empty()) return std::nullopt;
    tav::Result<tav::MacroCollection> read = tav::MacroCollection::read(o.collection);
    if (!read) {
        std::fprintf(stderr, "error: the macro collection %s could not be read: %s\n", o.collection.c_str(),
                     read.status().plain().c_str());
        return kFileError;
    }
    collection = std::move(read.value());
    if (!o.macro.empty() && !(macro = collection->find(o.macro))) {
        std::fprintf(stderr, "error: the macro collection %s holds no macro \"%s\"\n", o.collection.c_str(),
                     o.macro.c_str());
        return kUsage;
    }
    return std::nullopt;
}

// The table of the command line: read, printed, given its cursor and marks, run on, saved and exported.
int runOnTable(tav::Session& session, tav::Dispatcher& dispatcher, const Options& o,
               const tav::MacroCollection* collection, const tav::MacroEntry* macro,
               tav::Progress& progress) {
    // An unusable cover-code definition stops the run before anything is read, printed or written, when
    // the run needs the cover codes.
    if ((o.stats || !o.coverFile.empty()) && !session.coverStatus().ok()) {
        session.report(session.coverStatus());
        return kFileError;
    }
    // A delimiter given on the command line answers the delimiter question of text imports; the qualifier
    // goes with it, from the command line or else from the work environment.
    if (o.delimiter) session.keepDelimiterOfSettings();

    const tav::Result<tav::ReadResult> opened = session.openTable(o.table, o.importLayout, progress);
    session.report(opened.status());
    switch (opened.value()) {
        case tav::ReadResult::Ok:
            break;
        case tav::ReadResult::Cancelled:
            std::fprintf(
                stderr, "error: %s was not read: the delimiter question went unanswered (give --delimiter)\n",
                o.table.c_str());
            return kFileError;
        default:
            return kFileError;
    }
    if (o.summary) batch::printSummary(session.buffer(), o.table);
    if (o.stats) batch::printStats(session);
    if (tav::Status placed = placeCursorAndMarks(session, o); !placed) {
        session.report(placed);
        return kUsage;
    }
    if (!o.run.empty() || macro) {
        const tav::Status ran = macro ? tav::runMacro(session, dispatcher, *collection, *macro, false)
                                      : tav::runStatements(session, dispatcher, o.run, collection);
        session.report(ran);
        // A table the statements left half done is neither saved nor exported.
        if (!ran) return finishOutput(finishRecording(session, o, kStatementFailed));
    }
    int status = finishRecording(session, o, kDone);
    if (!o.save.empty()) {
        const tav::Status saved = session.saveTable(o.save, progress);
        session.report(saved);
        if (!saved) status = kFileError;
    }
    for (const batch::Export& e : o.exports) {
        const tav::Status exported = session.exportTable(e.layout, e.file, progress);
        session.report(exported);
        if (!exported) status = kFileError;
    }
    return finishOutput(status);
}

int runBatch(int argc, char** argv) {
    Options o;
    if (const std::optional<int> end = batch::readOptions(argc, argv, o)) return *end;
    // An interrupted save must not leave its hidden temporary file beside the user's table.
    tav::installTempFileCleanup();

    tav::ScriptUi script(o.answers, stderr);
    script.setAcceptPresets(o.acceptPresets);
    if (o.printWindows) script.setWindowEcho(stdout);
    tav::Session session(script, o.seed);
    char32_t listDelimiter = U'\t';
    if (const std::optional<int> failed = startSession(session, o, listDelimiter)) return *failed;

    tav::Dispatcher dispatcher;
    tav::addCommandFamilies(dispatcher, session);
    if (!o.writeHelp.empty()) return finishOutput(writeHelp(session, dispatcher, o));
    if (o.listCommands) {
        printCommands(session.catalogue(), dispatcher);
        return finishOutput(kDone);
    }

    batch::TerminalProgress terminal;
    tav::Progress& progress = ::isatty(STDERR_FILENO) ? terminal : tav::noProgress();
    if (session.speciesDb()) {
        if (const int status = useSpeciesDb(session, o, listDelimiter, progress); status != kDone)
            return status;
    }
    if (o.table.empty()) return finishOutput(kDone);

    std::optional<tav::MacroCollection> collection;
    const tav::MacroEntry* macro = nullptr;
    if (const std::optional<int> missing = readCollection(o, collection, macro)) return *missing;
    session.setProgress(&progress);
    // Asked for a recording, the user gets one: the statements record from the first on.
    if (!o.record.empty()) tav::setRecording(session, true);
    if (!o.moreTables.empty()) {
        std::vector<std::string> tables{o.table};
        tables.insert(tables.end(), o.moreTables.begin(), o.moreTables.end());
        const tav::Status ran =
            tav::runMacroOverFiles(session, dispatcher, *collection, macro->macroText(), tables);
        return finishOutput(finishRecording(session, o, ran ? kDone : kStatementFailed));
    }
    return runOnTable(session, dispatcher, o, collection ? &*collection : nullptr, macro, progress);
}

}  // namespace

int main(int argc, char** argv) {
    // A command whose memory runs out ends itself with a message; this is for what runs outside any
    // command (reading the table, the species database), which must not end the run without a word.
    try {
        return runBatch(argc, argv);
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    std::fprintf(stderr, "error: nicht genug Arbeitsspeicher, der Lauf wurde abgebrochen\n");
    return kStatementFailed;
}
