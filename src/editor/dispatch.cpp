#include "editor/dispatch.h"

#include <array>
#include <new>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "editor/command_registry.h"
#include "editor/command_support.h"
#include "editor/grid_control.h"
#include "editor/menus/compute_ids.h"
#include "editor/menus/file_ids.h"
#include "editor/menus/modules_ids.h"
#include "editor/menus/options_ids.h"
#include "editor/session.h"
#include "env/dialogs.h"

namespace tav {

namespace {

// The commands that are kept in the menus but not implemented, with the name their message shows.
constexpr std::array<std::pair<std::int64_t, std::string_view>, 7> kNotImplementedNames{{
    {cmd::kPrint, "Druckausgabe"},
    {cmd::kTimeSeries, "Zeitreihen"},
    {cmd::kTransposeHeader3d, "Transpose3d"},
    {cmd::kDeleteSpeciesList, "Artenliste löschen"},
    {cmd::kDeleteDataSet, "Datenmenge löschen"},
    {cmd::kRasterPairs, "Grids paarweise"},
    {cmd::kTableEncoding, "Codierung Tabellen"},
}};

void appendMarks(std::string& line, std::string_view label, const TMenge& set) {
    if (set.empty()) return;
    line += ';';
    line += label;
    char sep = ' ';
    for (int i : set.elements()) {
        line += sep;
        line += std::to_string(i + 1);
        sep = ',';
    }
}

}  // namespace

bool isRecorded(const CommandEntry& entry) {
    return !entry.has(kNeverRecorded);
}

std::string recordingLine(const Session& session, const CommandEntry& entry, CommandSource source) {
    const TEditBuffer& buffer = session.buffer();
    std::string line = source == CommandSource::Button ? "Button;" : "Menu;";
    line += std::to_string(entry.number);
    line += ';';
    line += menuCaption(session.catalogue(), entry.number, entry.caption, false);
    // The name grids have one data column; their column is the first releve of the window.
    const std::optional<Grid> grid = session.cursor().grid;
    const int col = grid && isNameGrid(*grid) ? session.view().windowStart.releve : session.cursor().col;
    line += ";CursorPos " + std::to_string(gridNumber(grid)) + ',' + std::to_string(col + 1) + ',' +
            std::to_string(session.cursor().row + 1);
    if (buffer.CheckM()) {
        appendMarks(line, "MarkedHeader", buffer.MroK());
        appendMarks(line, "MarkedSpecies", buffer.MroA());
        appendMarks(line, "MarkedLeft", buffer.McoL());
        appendMarks(line, "MarkedCols", buffer.McoR());
    }
    if (session.anySelection()) line += ";MarkedRange";
    return line;
}

void Dispatcher::addUnnumbered(std::string_view caption, CommandHandler handler) {
    bool found = false;
    for (const CommandEntry& e : commands::allCommands())
        if (e.number == 0 && e.caption == caption) {
            unnumbered_[&e] = handler;
            found = true;
        }
    if (!found) refused_.emplace_back(caption);
}

void Dispatcher::addChecked(std::int64_t number, CheckedState checked) {
    if (commands::find(number) == nullptr) {
        refused_.push_back(std::to_string(number));
        return;
    }
    checked_[number] = std::move(checked);
}

void Dispatcher::addCheckedUnnumbered(std::string_view caption, CheckedState checked) {
    bool found = false;
    for (const CommandEntry& e : commands::allCommands())
        if (e.number == 0 && e.caption == caption) {
            checkedUnnumbered_[&e] = checked;
            found = true;
        }
    if (!found) refused_.emplace_back(caption);
}

bool Dispatcher::checked(const Session& session, const CommandEntry& entry) const {
    if (entry.number == 0) {
        const auto c = checkedUnnumbered_.find(&entry);
        return c != checkedUnnumbered_.end() && c->second(session, entry);
    }
    const auto c = checked_.find(entry.number);
    return c != checked_.end() && c->second(session, entry);
}

const CommandHandler* Dispatcher::handlerOf(const CommandEntry& entry) const {
    if (entry.number == 0) {
        const auto h = unnumbered_.find(&entry);
        return h == unnumbered_.end() ? nullptr : &h->second;
    }
    const auto h = handlers_.find(entry.number);
    return h == handlers_.end() ? nullptr : &h->second;
}

bool Dispatcher::available(const CommandEntry& entry) const {
    return !entry.has(kSubmenu) && !entry.has(kNotImplemented) && handlerOf(entry) != nullptr;
}

void Dispatcher::add(std::int64_t number, CommandHandler handler) {
    const CommandEntry* entry = commands::find(number);
    if (entry == nullptr || entry->has(kSubmenu)) {
        refused_.push_back(std::to_string(number));
        return;
    }
    handlers_[number] = std::move(handler);
}

void Dispatcher::add(std::int64_t number, SessionHandler handler) {
    add(number, [h = std::move(handler)](Session& s, const CommandEntry&) { return h(s); });
}

namespace {

// A command whose memory ran out ends with a message, not the program; what it had changed of the table
// is taken back (a macro's statements have done that each for itself).
Status outOfMemory(Session& session, const CommandEntry& entry, bool step) {
    if (step) session.undoList().rollback();
    session.ui().showError(menuCaption(session.catalogue(), entry.number, entry.caption, false) +
                           ": nicht genug Arbeitsspeicher. Der Befehl wurde abgebrochen" +
                           (step ? ", die Tabelle ist wie vorher." : "."));
    return commandFailed();
}

}  // namespace

Status Dispatcher::execute(Session& session, const CommandEntry& entry, CommandSource source) {
    if (entry.has(kSubmenu)) return {};
    if (session.recordingList().on() && isRecorded(entry))
        session.recordingList().RecordLine(recordingLine(session, entry, source));
    if (entry.has(kNotImplemented)) {
        std::string_view name = entry.caption;
        for (const auto& [number, shownName] : kNotImplementedNames)
            if (number == entry.number) name = shownName;
        ShowNotImplemented(session.ui(), name);
        return commandFailed();
    }
    const CommandHandler* handler = handlerOf(entry);
    if (!handler) {
        session.ui().showError(menuCaption(session.catalogue(), entry.number, entry.caption, false) +
                               ": noch nicht verfügbar.");
        return commandFailed();
    }
    commitEdit(session);
    session.coverCounts() = {};
    // What the command changes is one undo step. Running a macro is not: each of its statements is.
    const bool step = entry.owner != Owner::Macros;
    if (step) session.undoList().begin();
    const std::size_t failuresBefore = session.ui().failures();
    Status done;
    try {
        done = (*handler)(session, entry);
        // A command that showed an error, or met a question nobody was there to answer, has not done its
        // work, whatever it returned: a macro must not go on as if it had.
        if (!done.failed() && session.ui().failures() != failuresBefore) done.fail();
        if (step) session.undoList().end();
    } catch (const std::bad_alloc&) {
        done = outOfMemory(session, entry, step);
    } catch (const std::length_error&) {
        done = outOfMemory(session, entry, step);
    }
    settleCursor(session);
    session.CheckErrCount(session.coverCounts());
    session.coverCounts() = {};
    if (redisplay) redisplay(session, entry);
    return done;
}

}  // namespace tav
