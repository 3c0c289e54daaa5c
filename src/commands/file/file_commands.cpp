#include "commands/file/file_commands.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "commands/families.h"
#include "core/file_io.h"
#include "core/text.h"
#include "editor/command_support.h"
#include "editor/dispatch.h"
#include "editor/grid_control.h"
#include "editor/menus/file_ids.h"
#include "editor/session.h"
#include "editor/table_files.h"
#include "env/dialogs.h"

namespace tav {

namespace {

constexpr std::int64_t kHistory[] = {cmd::kHistory1, cmd::kHistory2, cmd::kHistory3};

std::string folderOf(const std::string& file) {
    return std::filesystem::path(file).parent_path().string();
}

std::string withoutFolder(const std::string& file) {
    return std::filesystem::path(file).filename().string();
}

bool isUnnamed(const std::string& name) {
    return name.empty() || name == kUnnamedTable;
}

Status saveAsTemplate(Session& session) {
    auto& settings = session.settings();
    const std::string& env = settings.settingsPath();
    if (env.empty() || isNoSettingsFile(env)) {
        session.ui().showError(
            "Speichern als Vorlage: ohne Arbeitsumgebung gibt es keine Vorlage (Umgebung wählen / neu).");
        return commandFailed();
    }
    const Status stored =
        session.buffer().StoreFile(kLayoutNative, settings.templateFilePath(), session.progress(), false);
    session.report(stored);
    if (!stored) return commandFailed();
    if (!isUnnamed(session.fileName())) {
        settings.VorName = session.fileName();
    } else if (!settings.VorName.empty()) {
        const std::filesystem::path p(settings.VorName);
        const std::string file = p.filename().string();
        if (!file.starts_with("modified_"))
            settings.VorName = (p.parent_path() / ("modified_" + file)).string();
    } else {
        settings.VorName = std::string(kUnnamedTable);
    }
    session.buffer().BuildKopf();
    return {};
}

Status reopen(Session& session) {
    std::vector<std::string> entries;
    for (const std::string& e : session.settings().FileHistory)
        if (!e.empty()) entries.push_back(e);
    if (entries.empty()) return OpenTab(session, kLayoutNative, true, "");
    std::vector<std::string> lines;
    for (const std::string& e : entries) lines.push_back(withoutFolder(e) + "          ( " + e + " )");
    int chosen = 0;
    if (!TListDlg::Execute(session.ui(), "Datei wählen", lines, false, chosen)) return Status::cancelled();
    if (chosen < 0 || chosen >= static_cast<int>(entries.size())) return {};
    return OpenTab(session, kLayoutNative, false, entries[static_cast<std::size_t>(chosen)]);
}

Status makeTemporary(Session& session) {
    std::string argument;
    // Only a macro gives the name; the user's command just drops it.
    if (session.macroAnswers().NextMacroAnswer(argument)) argument = "-";
    session.setFileName(temporaryName(session.fileName(), argument));
    return {};
}

// ---- templates kept in the header-field list

constexpr std::string_view kTemplateKey = "$/Vorlage";

struct StoredTemplate {
    std::string name;
    std::vector<std::string> fields;  // triples: row type, row name, margin
};

// The lines of the header-field list, or nothing with a message when there is none.
std::optional<std::vector<std::string>> fieldListLines(Session& session) {
    const std::string& file = session.settings().AngName;
    const Catalogue& cat = session.catalogue();
    if (file.empty() || !fileExists(file)) {
        session.ui().showError(cat.GetMsg("File") + " \"" + file + "\": " + cat.GetMsg("NotFoundLC"));
        return std::nullopt;
    }
    Result<std::string> bytes = readWholeFile(file);
    if (!bytes) {
        session.ui().showError(file + ": " + bytes.status().plain());
        return std::nullopt;
    }
    const std::string text = decodeFileText(bytes.value());
    std::vector<std::string> lines;
    for (std::string_view line : splitLines(text)) lines.emplace_back(line);
    return lines;
}

std::vector<StoredTemplate> storedTemplates(const std::vector<std::string>& lines) {
    std::vector<StoredTemplate> out;
    for (const std::string& line : lines) {
        std::vector<std::string> f = splitFields(line);
        if (f.size() < 2 || f[1] != kTemplateKey) continue;
        StoredTemplate t;
        t.name = f.size() > 3 ? f[3] : std::string();
        t.fields.assign(f.begin() + std::min<std::ptrdiff_t>(4, static_cast<std::ptrdiff_t>(f.size())),
                        f.end());
        out.push_back(std::move(t));
    }
    return out;
}

// Writes the chosen template as the template table: one header row per triple.
Status writeTemplateTable(Session& session, const StoredTemplate& chosen) {
    auto& settings = session.settings();
    if (settings.settingsPath().empty() || isNoSettingsFile(settings.settingsPath())) {
        session.ui().showError(
            "Vorlage setzen: ohne Arbeitsumgebung gibt es keine Vorlage (Umgebung wählen / neu).");
        return commandFailed();
    }
    std::string text;
    for (std::size_t i = 0; i < chosen.fields.size(); i += 3) {
        const std::string type = chosen.fields[i].empty() ? std::string(" ") : chosen.fields[i];
        const std::string name = i + 1 < chosen.fields.size() ? chosen.fields[i + 1] : std::string();
        const std::string margin = i + 2 < chosen.fields.size() ? chosen.fields[i + 2] : std::string();
        text += type + ';' + name + ';' + margin + "\r\n";
    }
    if (Status written = writeFileAtomically(settings.templateFilePath(), encodeTextFile(text)); !written) {
        session.ui().showError(settings.templateFilePath() + ": " + written.plain());
        return commandFailed();
    }
    settings.VorName = chosen.name.empty() ? std::string("NoName") : chosen.name;
    return {};
}

Status setTemplate(Session& session) {
    const auto lines = fieldListLines(session);
    const std::vector<StoredTemplate> stored =
        lines ? storedTemplates(*lines) : std::vector<StoredTemplate>{};
    std::vector<std::string> items;
    for (const StoredTemplate& t : stored) items.push_back(t.name);
    items.emplace_back();
    items.emplace_back("< leere Vorlage >");
    items.emplace_back("Kopfdaten im Editor ---> Vorlage");
    int chosen = 0;
    if (!TListDlg::Execute(session.ui(), "Vorlage setzen", items, false, chosen)) return Status::cancelled();
    const int n = static_cast<int>(stored.size());
    if (chosen == n + 2) return saveAsTemplate(session);
    if (chosen == n + 1) return writeTemplateTable(session, StoredTemplate{});
    if (chosen >= 0 && chosen < n)
        return writeTemplateTable(session, stored[static_cast<std::size_t>(chosen)]);
    return {};
}

// Appends the header rows of the table as a template to the header-field list. Every line the list had
// is kept (an empty one as a blank), and the list as it was becomes the backup.
Status editorToFieldList(Session& session) {
    const auto lines = fieldListLines(session);
    if (!lines) return commandFailed();
    const std::string current = std::filesystem::path(session.fileName()).stem().string();
    const std::optional<std::string> name =
        session.ui().inputText("Wie soll die Vorlage heissen?", "bitte Text eingeben", current);
    if (!name) return Status::cancelled();
    std::string text;
    for (const std::string& line : *lines) text += (line.empty() ? std::string(" ") : line) + "\r\n";
    std::string entry = "T;" + std::string(kTemplateKey) + ";;" + *name;
    const TEditBuffer& b = session.buffer();
    for (int r = 0; r < b.GetRowCount('K'); ++r)
        entry += ';' + std::string(1, b.GetTyp('K', r)) + ';' + std::string(b.GetZl('K', r)) + ';' +
                 std::string(b.GetP('K', r));
    text += entry + "\r\n";
    const std::string& file = session.settings().AngName;
    if (Status written = writeFileAtomically(file, encodeTextFile(text), replaceExtension(file, ".~ta"));
        !written) {
        session.ui().showError(file + ": " + written.plain());
        return commandFailed();
    }
    return {};
}

// A new table with the header rows of a stored template.
Status fieldListToEditor(Session& session) {
    const auto lines = fieldListLines(session);
    if (!lines) return commandFailed();
    const std::vector<StoredTemplate> stored = storedTemplates(*lines);
    std::vector<std::string> items;
    for (const StoredTemplate& t : stored) items.push_back(t.name);
    int chosen = 0;
    if (!TListDlg::Execute(session.ui(), "Vorlage aus Angabendatenbank --> Editor", items, false, chosen))
        return Status::cancelled();
    if (chosen < 0 || chosen >= static_cast<int>(stored.size())) return {};
    if (Status opened = OpenTab(session, kLayoutNative, false, ""); !opened) return opened;
    const StoredTemplate& t = stored[static_cast<std::size_t>(chosen)];
    TEditBuffer& b = session.buffer();
    for (std::size_t i = 0; i < t.fields.size(); i += 3) {
        const int row = b.GetRowCount('K');
        b.InsRow('K', row);
        std::string line = t.fields[i] + ';' + (i + 1 < t.fields.size() ? t.fields[i + 1] : std::string()) +
                           ';' + (i + 2 < t.fields.size() ? t.fields[i + 2] : std::string());
        if (!b.PutRow('K', line, row))
            b.PutZl('K', i + 1 < t.fields.size() ? t.fields[i + 1] : std::string(), row);
    }
    return {};
}

}  // namespace

std::string temporaryName(std::string_view current, std::string_view argument) {
    std::string text(argument);
    if (text.empty() || text == "-") return std::string(kUnnamedTable);
    const bool before = text.front() == '*';
    const bool prefix = !before && text.back() == '*';
    if (before) text.erase(0, 1);
    if (prefix) text.pop_back();
    std::replace(text.begin(), text.end(), '*', ' ');
    const std::filesystem::path p{std::string(current)};
    if (before) return (p.parent_path() / (p.stem().string() + text + p.extension().string())).string();
    if (prefix) return (p.parent_path() / (text + p.filename().string())).string();
    return text;
}

Status OpenTab(Session& session, int layout, bool ask, const std::string& name) {
    if (Status saved = CheckSaved(session); !saved) return saved;
    std::string file = name;
    auto& settings = session.settings();
    if (ask) {
        const std::optional<std::string> chosen =
            askFile(session, DialogKind::OpenFile,
                    layout == kLayoutNative ? "Tabelle öffnen" : "Textdatei öffnen", settings.InitialDir);
        if (!chosen) return Status::cancelled();
        file = *chosen;
        settings.InitialDir = folderOf(file);
    } else if (!name.empty()) {
        settings.InitialDir = folderOf(name);
    }
    if (file.empty()) {
        session.report(session.newTable());
        return {};
    }
    // A template choice the user cancels keeps the template; the table still opens.
    if (session.settings().Diversa.Vorlage == 1)
        if (Status chosen = setTemplate(session); chosen.failed()) return chosen;
    const Catalogue& cat = session.catalogue();
    if (!fileExists(file)) {
        session.ui().showError(cat.GetMsg("File") + " \"" + file + "\": " + cat.GetMsg("NotFoundLC"));
        session.report(session.newTable());
        return commandFailed();
    }
    if (::access(file.c_str(), W_OK) != 0) {
        session.ui().showInfo("Die Datei " + file +
                              " ist schreibgeschützt.\nIch kann sie nicht öffnen. Bitte freigeben.");
        session.report(session.newTable());
        return commandFailed();
    }
    const Result<ReadResult> read = session.openTable(file, layout, session.progress());
    session.report(read.status());
    if (read.value() == ReadResult::Cancelled) return Status::cancelled();
    return read.value() == ReadResult::Ok ? Status() : commandFailed();
}

void addFileCommands(Dispatcher& d) {
    auto opens = [](bool ask) {
        return [ask](Session& s, const CommandEntry&) { return OpenTab(s, kLayoutNative, ask, ""); };
    };
    d.add(cmd::kNew, opens(false));
    d.add(cmd::kClose, opens(false));
    d.add(cmd::kOpen, opens(true));
    d.add(cmd::kReopen, [](Session& s, const CommandEntry&) { return reopen(s); });
    d.add(cmd::kSave, [](Session& s, const CommandEntry&) { return SaveTab(s, false); });
    d.add(cmd::kSaveAs, [](Session& s, const CommandEntry&) {
        Status saved = SaveTab(s, true);
        PutFileHist(s);
        return saved;
    });
    d.add(cmd::kSaveTemplate, [](Session& s, const CommandEntry&) {
        commitEdit(s);
        return saveAsTemplate(s);
    });
    d.addUnnumbered("Vorlage setzen", [](Session& s, const CommandEntry&) { return setTemplate(s); });
    d.addUnnumbered("Editor --> Vorlage in den Angaben",
                    [](Session& s, const CommandEntry&) { return editorToFieldList(s); });
    d.addUnnumbered("Vorlage in den Angaben ---> Editor",
                    [](Session& s, const CommandEntry&) { return fieldListToEditor(s); });
    d.addUnnumbered("Vorlage jedesmal erfragen (ein/aus)", [](Session& s, const CommandEntry&) {
        auto& ask = s.settings().Diversa.Vorlage;
        ask = ask == 1 ? 0 : 1;
        return Status();
    });
    d.add(cmd::kTemporary, [](Session& s, const CommandEntry&) { return makeTemporary(s); });
    for (int n = 1; n <= 3; ++n)
        d.add(kHistory[n - 1], [n](Session& s, const CommandEntry&) {
            const std::string file = GetFileHist(s, n, false);
            if (file.empty()) return Status();  // the item is hidden
            return OpenTab(s, kLayoutNative, false, file);
        });
}

}  // namespace tav
