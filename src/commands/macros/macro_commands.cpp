// The commands of the macros and of the eight macro variables.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "commands/families.h"
#include "commands/macros/macro_commands.h"
#include "core/file_io.h"
#include "core/numbers.h"
#include "core/text.h"
#include "editor/caption_path.h"
#include "editor/command_support.h"
#include "editor/dispatch.h"
#include "editor/grid_control.h"
#include "editor/macro_collection.h"
#include "editor/menus/edit_ids.h"
#include "editor/menus/modules_ids.h"
#include "editor/session.h"
#include "editor/statements.h"
#include "editor/table_files.h"
#include "env/dialogs.h"

namespace tav {

namespace {

std::optional<std::vector<std::string>> askFiles(Session& session, std::string_view caption, bool multi,
                                                 std::string_view initial = {}) {
    DialogRequest r;
    r.kind = DialogKind::OpenFile;
    r.name = caption;
    r.caption = caption;
    r.multi = multi;
    r.initial = initial;
    const std::optional<std::string> answer = session.ui().dialog(r);
    if (!answer) return std::nullopt;
    std::vector<std::string> files;
    for (const std::string& f : splitFields(*answer, "|"))
        if (!f.empty()) files.push_back(f);
    if (files.empty()) return std::nullopt;
    return files;
}

// The collection the settings name, with the messages when it cannot be used.
std::optional<MacroCollection> openCollection(Session& session) {
    const std::string& file = session.settings().MakroName;
    if (file.empty() || !fileExists(file)) {
        session.ui().showError("Makro-Datei " + file + " nicht gefunden. Bitte wählen.");
        return std::nullopt;
    }
    Result<MacroCollection> read = MacroCollection::read(file);
    if (!read) {
        session.ui().showError("Makro-Datei " + file + ": " + read.status().plain());
        return std::nullopt;
    }
    if (read.value().offered().empty()) {
        session.ui().showError(session.catalogue().GetLangMsg("MsgNoData"));
        return std::nullopt;
    }
    return std::move(read.value());
}

// The macro the user picks from the collection's offered entries.
const MacroEntry* chooseMacro(Session& session, const MacroCollection& collection) {
    const std::vector<const MacroEntry*> offered = collection.offered();
    std::vector<std::string> lines;
    for (const MacroEntry* e : offered) lines.push_back(e->listText());
    int chosen = 0;
    if (!TListDlg::Execute(session.ui(), "Makros", lines, false, chosen)) return nullptr;
    if (chosen < 0 || chosen >= static_cast<int>(offered.size())) return nullptr;
    return offered[static_cast<std::size_t>(chosen)];
}

Status runChosenMacro(Session& session, Dispatcher& dispatcher, bool stepwise) {
    const std::optional<MacroCollection> collection = openCollection(session);
    if (!collection) return commandFailed();
    const MacroEntry* entry = chooseMacro(session, *collection);
    if (!entry) return Status::cancelled();  // cancelled
    return runMacro(session, dispatcher, *collection, *entry, stepwise);
}

Status chooseCollection(Session& session) {
    const auto files = askFiles(session, "Makrosammlung wählen", false, session.settings().MakroName);
    if (!files) return Status::cancelled();
    session.settings().MakroName = files->front();
    return {};
}

Status runOverFiles(Session& session, Dispatcher& dispatcher) {
    const auto files = askFiles(session, "Mehrere Dateien wählen", true);
    if (!files) return Status::cancelled();
    if (Status saved = CheckSaved(session); !saved) return saved;
    const std::optional<MacroCollection> collection = openCollection(session);
    if (!collection) return commandFailed();
    const MacroEntry* entry = chooseMacro(session, *collection);
    if (!entry) return Status::cancelled();
    return runMacroOverFiles(session, dispatcher, *collection, entry->macroText(), *files);
}

Status checkAndSave(Session& session) {
    const CollectionCheck check = checkCollection(session.buffer(), [&session](std::string_view command) {
        return findByCaptionPath(upperFold(command), session.catalogue()) != nullptr;
    });
    if (!check.errors.empty()) {
        int line = 0;
        TListDlg::Execute(session.ui(), "Fehlerliste", check.errors, false, line);
        return commandFailed();
    }
    if (check.lines.empty()) {
        session.ui().showError(session.catalogue().GetLangMsg("MsgNoData"));
        return commandFailed();
    }
    DialogRequest r;
    r.kind = DialogKind::SaveFile;
    r.name = "Makrosammlung speichern";
    r.caption = r.name;
    r.initial = session.settings().MakroName;
    const std::optional<std::string> file = session.ui().dialog(r);
    if (!file || file->empty()) return Status::cancelled();
    if (ConfirmOverwrite(session.ui(), *file) != 'Y') return Status::cancelled();
    std::string text;
    for (const std::string& line : check.lines) text += line + "\r\n";
    if (Status written = writeFileAtomically(*file, encodeTextFile(text)); !written) {
        session.ui().showError("Makro-Datei " + *file + ": " + written.plain());
        return commandFailed();
    }
    session.settings().MakroName = *file;
    return {};
}

Status loadRecording(Session& session) {
    const auto files = askFiles(session, "Gespeicherte Aufzeichnungen laden", false);
    if (!files) return Status::cancelled();
    Result<std::string> bytes = readWholeFile(files->front());
    if (!bytes) {
        session.ui().showError(files->front() + ": " + bytes.status().plain());
        return commandFailed();
    }
    RecordingList& list = session.recordingList();
    list.clear();
    const std::string text = decodeFileText(bytes.value());
    for (std::string_view line : splitLines(text)) list.RecordLine(std::string(line));
    list.RecordLine(std::string());
    return {};
}

// ---- variables

// The variable a command works with, 0 … 7; nothing when the question was cancelled.
std::optional<std::size_t> askVariable(Session& session) {
    const DlgDef def = session.catalogue().GetDlgDef("DlgVar");
    DialogRequest r;
    r.kind = DialogKind::Radio;
    r.name = "DlgVar";
    r.caption = def.caption();
    r.groups = {def.groupCaption()};
    for (std::size_t i = 0; i < session.run().variables.size(); ++i) {
        std::string item = def.item(static_cast<int>(i));
        if (item.empty()) item = "Variable " + std::to_string(i + 1);
        if (!session.run().variables[i].empty()) item += ": " + session.run().variables[i];
        r.items.push_back(std::move(item));
    }
    r.initial = "0";
    const std::optional<std::string> answer = session.ui().dialog(r);
    if (!answer) return std::nullopt;
    const auto i = parseInteger(*answer);
    if (!i || *i < 0 || *i >= static_cast<std::int64_t>(session.run().variables.size())) return std::nullopt;
    return static_cast<std::size_t>(*i);
}

bool cursorInTable(const Session& session) {
    const TEditBuffer& b = session.buffer();
    const std::optional<Grid> grid = session.cursor().grid;
    if (!grid) return false;
    return session.cursor().row >= 0 && session.cursor().row < b.GetRowCount(gridPart(*grid)) &&
           (isNameGrid(*grid) || (session.cursor().col >= 0 && session.cursor().col < b.GetColCount()));
}

Status withVariable(Session& session, const std::function<Status(std::string&)>& action) {
    const std::optional<std::size_t> v = askVariable(session);
    if (!v) return Status::cancelled();
    return action(session.run().variables[*v]);
}

Status registerCursor(Session& session) {
    return withVariable(session, [&session](std::string& var) {
        const std::optional<Grid> grid = session.cursor().grid;
        const int col = isNameGrid(grid) ? session.view().windowStart.releve : session.cursor().col;
        var = std::to_string(gridNumber(grid)) + ' ' + std::to_string(col + 1) + ' ' +
              std::to_string(session.cursor().row + 1);
        return Status();
    });
}

Status goToRegistered(Session& session) {
    return withVariable(session, [&session](std::string& var) {
        std::vector<std::int64_t> n;
        for (const std::string& word : splitFields(trimBlanks(var), " "))
            if (!word.empty()) {
                const auto i = parseInteger(word);
                if (!i) return Status();
                n.push_back(*i);
            }
        const std::optional<Grid> grid = n.size() == 3 ? gridFromNumber(n[0]) : std::nullopt;
        if (!grid) return Status();
        const TEditBuffer& b = session.buffer();
        if (n[1] < 1 || n[1] > b.GetColCount() || n[2] < 1 || n[2] > b.GetRowCount(gridPart(*grid)))
            return Status();
        setCursor(session, *grid, 'C', 'C', true, false, static_cast<int>(n[1] - 1),
                  static_cast<int>(n[2] - 1));
        return Status();
    });
}

Status registerText(Session& session) {
    return withVariable(session, [&session](std::string& var) {
        DialogRequest r;
        r.kind = DialogKind::Text;
        r.name = "Zu speichernder Text";
        r.caption = r.name;
        r.items = {"Text"};
        r.initial = var;
        const std::optional<std::string> text = session.ui().dialog(r);
        if (!text) return Status::cancelled();
        var = *text;
        return Status();
    });
}

Status registerCell(Session& session) {
    return withVariable(session, [&session](std::string& var) {
        if (!cursorInTable(session)) return Status();
        const Grid grid = *session.cursor().grid;
        const char part = gridPart(grid);
        var = std::string(isNameGrid(grid)
                              ? session.buffer().GetZl(part, session.cursor().row)
                              : session.buffer().Get(part, session.cursor().col, session.cursor().row));
        return Status();
    });
}

Status insertVariable(Session& session) {
    return withVariable(session, [&session](std::string& var) {
        if (!cursorInTable(session)) {
            session.ui().showError("Inhalt einsetzen: der Cursor steht in keiner Zelle der Tabelle.");
            return commandFailed();
        }
        // Typed text rules: ";" would shift the fields of the file and a line break split the line.
        std::string text = var;
        for (char& c : text) {
            if (c == ';') c = ',';
            if (c == '\r' || c == '\n') c = ' ';
        }
        const Grid grid = *session.cursor().grid;
        const char part = gridPart(grid);
        if (isNameGrid(grid))
            session.buffer().PutZl(part, text, session.cursor().row);
        else
            session.buffer().Put(part, text, session.cursor().col, session.cursor().row);
        return Status();
    });
}

Status registerMarks(Session& session) {
    return withVariable(session, [&session](std::string& var) {
        const TEditBuffer& b = session.buffer();
        const int left = b.McoL().Count(), cols = b.McoR().Count(), header = b.MroK().Count(),
                  species = b.MroA().Count();
        var = std::to_string(left + cols + header + species) + ' ' + std::to_string(left) + ' ' +
              std::to_string(cols) + ' ' + std::to_string(header) + ' ' + std::to_string(species);
        return Status();
    });
}

Status toggleRecording(Session& session, const CommandEntry& entry) {
    setRecording(session, !session.recordingList().on());
    // Switched on, the command records itself; switched off, it is not recorded.
    if (session.recordingList().on())
        session.recordingList().RecordLine(recordingLine(session, entry, CommandSource::Menu));
    return {};
}

Status clearRecording(Session& session, const CommandEntry&) {
    session.recordingList().clear();
    session.recordingList().RecordLine(std::string());
    return {};
}

}  // namespace

// Recording on also makes the choice dialogs write their lines into the list.
void setRecording(Session& session, bool on) {
    RecordingList& list = session.recordingList();
    list.setOn(on);
    if (on)
        session.ui().RecordLine = [&list](const std::string& line) { list.RecordLine(line); };
    else
        session.ui().RecordLine = nullptr;
}

Status runMacro(Session& session, Dispatcher& dispatcher, const MacroCollection& collection,
                const MacroEntry& entry, bool stepwise) {
    const std::string running = session.catalogue().GetLangMsg("MsgMakro");
    session.run().stepMode = stepwise;
    if (stepwise)
        session.ui().showInfo(running);
    else
        session.progress().setStatus(running);
    const Status ran = runMacroText(session, dispatcher, entry.macroText(), &collection);
    session.progress().hideStatus();
    session.run().stepMode = false;
    session.run().abortRequested = false;
    if (ran) session.ui().showInfo(session.catalogue().GetLangMsg("MsgMakroE"));
    return ran;
}

void addMacroCommands(Dispatcher& d) {
    d.add(cmd::kRecordToggle, toggleRecording);
    d.add(cmd::kClearRecording, clearRecording);
    d.add(cmd::kRunMacro, [&d](Session& s, const CommandEntry&) { return runChosenMacro(s, d, false); });
    d.add(cmd::kRunStepwise, [&d](Session& s, const CommandEntry&) { return runChosenMacro(s, d, true); });
    d.add(cmd::kChooseCollection, [](Session& s, const CommandEntry&) { return chooseCollection(s); });
    d.add(cmd::kRunOverFiles, [&d](Session& s, const CommandEntry&) { return runOverFiles(s, d); });
    d.add(cmd::kCheckMacros, [](Session& s, const CommandEntry&) { return checkAndSave(s); });
    d.add(cmd::kLoadRecording, [](Session& s, const CommandEntry&) { return loadRecording(s); });
    d.add(cmd::kRegisterCursor, [](Session& s, const CommandEntry&) { return registerCursor(s); });
    d.add(cmd::kGoToRegistered, [](Session& s, const CommandEntry&) { return goToRegistered(s); });
    d.add(cmd::kRegisterText, [](Session& s, const CommandEntry&) { return registerText(s); });
    d.add(cmd::kRegisterCell, [](Session& s, const CommandEntry&) { return registerCell(s); });
    d.add(cmd::kInsertVariable, [](Session& s, const CommandEntry&) { return insertVariable(s); });
    d.add(cmd::kRegisterMarks, [](Session& s, const CommandEntry&) { return registerMarks(s); });
}

}  // namespace tav
