// The commands that change the work environment: the option dialogs that write settings, the settings
// kept aside and in files, the file history, the cover-code choice and its definition file.

#include "commands/environment/environment_commands.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "commands/families.h"
#include "core/file_io.h"
#include "core/numbers.h"
#include "core/text.h"
#include "editor/command_support.h"
#include "editor/dispatch.h"
#include "editor/menus/file_ids.h"
#include "editor/menus/modules_ids.h"
#include "editor/menus/options_ids.h"
#include "editor/session.h"
#include "editor/table_files.h"
#include "env/dialogs.h"

namespace tav {

namespace {

constexpr const char* kLanguages[] = {"Deutsch", "Français", "Italiano", "Latine", "English"};

// The settings changed: every object of the run takes them at once.
Status applied(Session& session) {
    session.applySettings();
    return {};
}

Status chooseLanguage(Session& session) {
    const std::string& current = session.settings().Sprache;
    int choice = 0;
    const std::string_view letters = "DFILE";
    if (!current.empty())
        if (const std::size_t at = letters.find(static_cast<char>(current[0])); at != std::string_view::npos)
            choice = static_cast<int>(at);
    if (!TRadioDlg::Execute(session.ui(), session.catalogue(), "DlgSprachEinst", "", "", choice))
        return Status::cancelled();
    if (choice < 0 || choice > 4) return commandFailed();
    session.settings().Sprache = kLanguages[choice];
    session.view().showCommandNumbers = false;  // the menus are translated anew, without numbers
    return applied(session);
}

Status chooseDecimals(Session& session) {
    auto& d = session.settings().Diversa.Decimals;
    const auto n =
        askWholeNumber(session, "Anzahl eingeben", "Fliesskomma-Werte: auf wieviele Stellen?", d, 0, 15);
    if (!n) return Status::cancelled();
    d = *n;
    return applied(session);
}

// The character an answer gives; nothing for an empty answer or one that cannot separate fields.
std::optional<char32_t> answeredCharacter(std::string_view answer) {
    if (answer.empty()) return std::nullopt;
    std::size_t pos = 0;
    const char32_t c = nextCodePoint(answer, pos);
    if (c == U';' || c == U'\r' || c == U'\n') return std::nullopt;
    return c;
}

Status chooseDelimiter(Session& session) {
    auto& d = session.settings().Diversa;
    int choice = d.QualiEinst != 0 ? 3 : d.DelimEinst == '\t' ? 0 : d.DelimEinst == ';' ? 1 : 2;
    if (!TRadioDlg::Execute(session.ui(), session.catalogue(), "DlgDelimEinst", "", "", choice))
        return Status::cancelled();
    std::int32_t delimiter = '\t', qualifier = 0;
    switch (choice) {
        case 0:
            break;
        case 1:
            delimiter = ';';
            break;
        case 2:
        case 3: {
            const std::optional<std::string> d = session.ui().inputText("MsgWhichChar", "MsgDelimitor", "");
            if (!d) return Status::cancelled();
            if (const auto c = answeredCharacter(*d)) delimiter = static_cast<std::int32_t>(*c);
            if (choice == 3) {
                const std::optional<std::string> q =
                    session.ui().inputText("MsgWhichChar", "MsgQualifier", "");
                if (!q) return Status::cancelled();
                if (const auto c = answeredCharacter(*q)) qualifier = static_cast<std::int32_t>(*c);
            }
            break;
        }
        default:
            return commandFailed();
    }
    if (qualifier == delimiter) {
        session.ui().showError("Trennzeichen: das Textzeichen darf nicht das Trennzeichen sein.");
        return commandFailed();
    }
    d.DelimEinst = delimiter;
    d.QualiEinst = qualifier;
    return applied(session);
}

// A radio dialog over a setting held as a 0-based index (offset 0) or a 1-based choice (offset 1).
template <typename T>
Status chooseIndex(Session& session, std::string_view dialog, T& setting, int offset) {
    int choice = static_cast<int>(setting) - offset;
    if (!TRadioDlg::Execute(session.ui(), session.catalogue(), dialog, "", "", choice))
        return Status::cancelled();
    if (choice < 0) return commandFailed();
    setting = static_cast<T>(choice + offset);
    return applied(session);
}

// A two-group check dialog over a settings group kept as a flag string.
Status chooseFlags(Session& session, std::string_view group1, std::string_view group2,
                   const std::function<void(std::string&)>& write,
                   const std::function<void(std::string_view)>& read) {
    std::string flags;
    write(flags);
    const bool answered =
        group2.empty() ? TCheckDlg::Execute(session.ui(), session.catalogue(), group1, "", "", flags)
                       : TDCheckDlg::Execute(session.ui(), session.catalogue(), group1, group2, "", flags);
    if (!answered) return {};
    read(flags);
    return applied(session);
}

Status toggle(Session& session, std::int32_t& setting) {
    setting = setting == 1 ? 0 : 1;
    return applied(session);
}

Status showSettings(Session& session) {
    const std::vector<std::string> lines = session.settings().settingsLines("111");
    int line = 0;
    TListDlg::Execute(session.ui(), "Einstellungen", lines, false, line);
    return {};
}

// The settings now in the record become the environment's: written to its file, kept aside anew, laid
// onto the run, with a new table.
Status renew(Session& session) {
    auto& settings = session.settings();
    Status written = settings.WriteIniSettings();
    session.report(written);
    session.settingsSnapshot() = settings.record();
    session.applySettings();
    session.report(session.newTable());
    return written.ok() ? Status() : commandFailed();
}

Status takeBack(Session& session) {
    if (Status saved = CheckSaved(session); !saved) return saved;
    session.settings().record() = session.settingsSnapshot();
    return renew(session);
}

std::optional<std::string> askSettingsFile(Session& session, DialogKind kind) {
    DialogRequest r;
    r.kind = kind;
    r.name = "Tavolex-Umgebung";
    r.caption = r.name;
    r.initial = session.settings().settingsPath();
    std::optional<std::string> answer = session.ui().dialog(r);
    if (!answer || answer->empty()) return std::nullopt;
    return answer->substr(0, answer->find('|'));
}

Status writeSettingsFile(Session& session) {
    const std::optional<std::string> file = askSettingsFile(session, DialogKind::SaveFile);
    if (!file) return Status::cancelled();
    if (ConfirmOverwrite(session.ui(), *file) != 'Y') return Status::cancelled();
    Status s = session.settings().WriteToFile(*file, "111");
    session.report(s);
    return s.ok() ? Status() : commandFailed();
}

Status readSettingsFile(Session& session) {
    const std::optional<std::string> file = askSettingsFile(session, DialogKind::OpenFile);
    if (!file) return Status::cancelled();
    if (!fileExists(*file)) {
        session.ui().showError(session.catalogue().GetMsg("File") + " \"" + *file +
                               "\": " + session.catalogue().GetMsg("NotFoundLC"));
        return commandFailed();
    }
    if (Status saved = CheckSaved(session); !saved) return saved;
    auto& settings = session.settings();
    const RProjectSettings before = settings.record();
    settings.SetDefaults();
    if (Status read = settings.ReadFromFile(*file); !read) {
        settings.record() = before;  // a file that cannot be read changes nothing
        session.report(read);
        return commandFailed();
    }
    return renew(session);
}

// Writes the cover-code definition template, empty or with the values of the system in use, to the
// first work file and opens it as the table.
Status openCoverTemplate(Session& session, bool withValues) {
    if (Status saved = CheckSaved(session); !saved) return saved;
    const std::string file = session.settings().workFilePath(WorkFile::Tp1);
    if (Status written = session.coverInterpreter().WriteToFile(withValues, file); !written) {
        session.report(written);
        return commandFailed();
    }
    const Result<ReadResult> read = session.openTable(file, kLayoutNative, session.progress());
    session.report(read.status());
    return read.value() == ReadResult::Ok ? Status() : commandFailed();
}

Status switchTo(Session& session, const std::string& file) {
    if (Status saved = CheckSaved(session); !saved) return saved;
    Status s = session.switchEnvironment(file);
    session.report(s);
    return s.ok() ? Status() : commandFailed();
}

Status chooseEnvironment(Session& session) {
    const std::optional<std::string> file = askSettingsFile(session, DialogKind::OpenFile);
    if (!file) return Status::cancelled();
    return switchTo(session, *file);
}

bool makeFolder(Session& session, const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!ec || std::filesystem::is_directory(folder)) return true;
    session.ui().showError("Das Verzeichnis " + folder + " kann nicht erstellt werden.");
    return false;
}

// The standard environment in the data folder, with the parts the user ticks: a species database from
// the program's species list, its indicator values, the sample releve database.
Status standardEnvironment(Session& session) {
    std::string boxes = "111";
    if (!TCheckDlg::Execute(session.ui(), session.catalogue(), "DlgStandardProj", "", "", boxes))
        return Status::cancelled();
    auto& settings = session.settings();
    if (Status s = switchTo(session, settings.defaultEnvironmentPath()); !s) return s;
    if (settings.settingsPath() != settings.defaultEnvironmentPath()) return {};  // the table was kept
    const std::string data = settings.dataFolder();
    if (!makeFolder(session, data + "/Rdata/TavLink")) return commandFailed();
    const bool species = boxes.size() > 0 && boxes[0] == '1';
    const bool indicators = boxes.size() > 1 && boxes[1] == '1';
    const bool releves = boxes.size() > 2 && boxes[2] == '1';
    if (species || indicators) {
        const std::string folder = data + "/Artenliste";
        if (!makeFolder(session, folder)) return commandFailed();
        settings.SystEinst = 1;
        settings.ZeiEinst = 1;
        const std::string db = folder + "/ArtList.adb";
        if (species && ConfirmOverwrite(session.ui(), db) == 'Y') {
            const std::string list = settings.programFolder() + "/Daten/ArtList.txt";
            if (!fileExists(list)) {
                session.ui().showError(session.catalogue().GetMsg("File") + " \"" + list +
                                       "\": " + session.catalogue().GetMsg("NotFoundLC"));
                return commandFailed();
            }
            Status made = session.useSpeciesDb(db, true);
            if (made) made.merge(session.importSpeciesList(list, U'\t', session.progress()));
            session.report(made);
            if (!made) return commandFailed();
        } else {
            settings.ArtListName = db;
        }
    }
    // Indicator values and the releve database are set up by modules the program does not have yet.
    if (indicators) session.ui().showError("Zeigerwerte einrichten: noch nicht verfügbar.");
    if (releves) session.ui().showError("Verbreitungsatlas einrichten: noch nicht verfügbar.");
    session.applySettings();
    return indicators || releves ? commandFailed() : Status();
}

Status assistant(Session& session) {
    int choice = 0;
    if (!TRadioDlg::Execute(session.ui(), session.catalogue(), "DlgNoProject", "", "", choice))
        return Status::cancelled();
    if (choice == 2) return chooseEnvironment(session);
    return standardEnvironment(session);
}

Status setUpFunctions(Session& session) {
    RExtern& e = session.settings().Extern;
    std::string fields = e.Name + ";" + e.Dir + ";" + e.Cmd + ";";
    // The buttons beside the fields: choose the file or folder, insert the default settings, write the
    // start script for the definitions and exchange folder shown.
    auto button = [&session](std::string_view command, int field, std::vector<std::string>& values) {
        values.resize(std::max<std::size_t>(values.size(), 3));
        if (command == "GetExternDefaults") {
            const auto defaults = externDefaults(session);
            std::copy(defaults.begin(), defaults.end(), values.begin());
            return true;
        }
        if (command == "WriteRFirst") {
            writeFirstStartScript(session, values[0], values[1]);
            return false;
        }
        if (field >= static_cast<int>(values.size())) return false;
        std::optional<std::string> chosen =
            inputFormButton(session, command, values[static_cast<std::size_t>(field)]);
        if (!chosen) return false;
        values[static_cast<std::size_t>(field)] = *chosen;
        return true;
    };
    if (!TInputDlg::Execute(session.ui(), session.catalogue(), "DlgExtFunc", "DlgExtFuncCmds", fields,
                            button))
        return Status::cancelled();
    const std::vector<std::string> parts = splitFields(fields);
    e.Name = parts.size() > 0 ? parts[0] : std::string();
    e.Dir = parts.size() > 1 ? parts[1] : std::string();
    e.Cmd = parts.size() > 2 ? parts[2] : std::string();
    return applied(session);
}

std::string folderOf(const std::string& path) {
    return std::filesystem::path(path).parent_path().string();
}

}  // namespace

std::optional<std::string> inputFormButton(Session& session, std::string_view command,
                                           const std::string& field) {
    DialogRequest r;
    r.name = command;
    r.caption = command;
    if (command == "FindDir") {
        r.kind = DialogKind::Folder;
        r.initial = field;
    } else if (command == "FindFileTab" || command == "FindFileExe") {
        r.kind = DialogKind::OpenFile;
        r.initial = folderOf(field);
    } else {
        return std::nullopt;
    }
    std::optional<std::string> answer = session.ui().dialog(r);
    if (!answer || answer->empty()) return std::nullopt;
    std::string chosen = answer->substr(0, answer->find('|'));
    if (command == "FindFileExe")
        chosen =
            (std::filesystem::path(chosen).parent_path() / std::filesystem::path(chosen).stem()).string();
    return chosen;
}

std::array<std::string, 3> externDefaults(const Session& session) {
    RExtern e;
    session.settings().SetExternDefaults(e);
    return {e.Name, e.Dir, e.Cmd};
}

bool writeFirstStartScript(Session& session, const std::string& definitions, const std::string& exchange) {
    const std::string folder = folderOf(definitions);
    const std::string templ = (std::filesystem::path(folder) / "tavFirst.R").string();
    Result<std::string> bytes = readWholeFile(templ);
    if (!bytes) {
        session.ui().showError(templ + ": " + bytes.status().plain());
        return false;
    }
    DialogRequest r;
    r.kind = DialogKind::SaveFile;
    r.name = "tavFirst.R";
    r.caption = r.name;
    r.initial = "tavFirst.R";
    const std::optional<std::string> target = session.ui().dialog(r);
    if (!target || target->empty() || ConfirmOverwrite(session.ui(), *target) != 'Y') return false;
    auto slashes = [](std::string s) {
        std::replace(s.begin(), s.end(), '\\', '/');
        return s;
    };
    const std::string text = decodeFileText(bytes.value());
    std::string out;
    for (std::string_view line : splitLines(text)) {
        if (line.find("sourcedir <- ") != std::string_view::npos)
            out += "sourcedir <- \"" + slashes(folder) + "\"";
        else if (line.find("workdir <- ") != std::string_view::npos)
            out += "workdir <- \"" + slashes(exchange) + "\"";
        else
            out += line;
        out += "\r\n";
    }
    if (Status written = writeFileAtomically(*target, encodeTextFile(out)); !written) {
        session.ui().showError(*target + ": " + written.plain());
        return false;
    }
    return true;
}

void addEnvironmentCommands(Dispatcher& d) {
    using H = std::function<Status(Session&)>;
    auto add = [&d](std::int64_t number, H h) {
        d.add(number, [h = std::move(h)](Session& s, const CommandEntry&) { return h(s); });
    };
    add(cmd::kSwitch, chooseEnvironment);
    add(cmd::kAssistant, assistant);
    add(cmd::kFunctions, setUpFunctions);
    add(cmd::kShowSettings, showSettings);
    add(cmd::kDefaults, [](Session& s) {
        s.settings().SetDefaults();
        return applied(s);
    });
    add(cmd::kKeepAside, [](Session& s) {
        s.settingsSnapshot() = s.settings().record();
        return Status();
    });
    add(cmd::kTakeBack, takeBack);
    add(cmd::kWriteFile, writeSettingsFile);
    add(cmd::kReadFile, readSettingsFile);
    add(cmd::kClearHistory, [](Session& s) {
        s.settings().FileHistory = {};
        return Status();
    });
    add(cmd::kLanguage, chooseLanguage);
    add(cmd::kDecimals, chooseDecimals);
    add(cmd::kDelimiter, chooseDelimiter);
    add(cmd::kExportEncoding,
        [](Session& s) { return chooseIndex(s, "DlgCodeEinst", s.settings().Diversa.ExportEncoding, 0); });
    add(cmd::kCoverCode, [](Session& s) {
        // The system chosen here serves also for a table that came with its own.
        int choice = s.settings().DeckEinst - 1;
        if (!TRadioDlg::Execute(s.ui(), s.catalogue(), "DlgDeckEinst", "", "", choice))
            return Status::cancelled();
        if (choice < 0) return commandFailed();
        s.settings().DeckEinst = static_cast<std::uint8_t>(choice + 1);
        s.dropTableCoverSystem();
        return applied(s);
    });
    add(cmd::kConversion,
        [](Session& s) { return chooseIndex(s, "DlgGesDeckEinst", s.settings().GesDeckEinst, 1); });
    add(cmd::kMarginWidth,
        [](Session& s) { return chooseIndex(s, "DlgRandBreite", s.settings().Diversa.RandBreite, 0); });
    add(cmd::kToolSize,
        [](Session& s) { return chooseIndex(s, "DlgToolSize", s.settings().BildEinst.ToolSize, 0); });
    add(cmd::kDefineCode, [](Session& s) { return openCoverTemplate(s, false); });
    add(cmd::kEditCode, [](Session& s) { return openCoverTemplate(s, true); });
    add(cmd::kCursorScreen, [](Session& s) {
        auto& st = s.settings();
        return chooseFlags(
            s, "DlgCursEinst", "DlgSchirmEinst", [&st](std::string& f) { st.SetCurScrEinst(f); },
            [&st](std::string_view f) { st.GetCurScrEinst(f); });
    });
    add(cmd::kMargins, [](Session& s) {
        auto& st = s.settings();
        return chooseFlags(
            s, "DlgEditorStandard", "DlgEditorExtended", [&st](std::string& f) { st.SetEditorMargin(f); },
            [&st](std::string_view f) { st.GetEditorMargin(f); });
    });
    add(cmd::kChecks, [](Session& s) {
        auto& st = s.settings();
        return chooseFlags(
            s, "DlgPrfSet", "DlgPrfArt", [&st](std::string& f) { st.SetPruef(f); },
            [&st](std::string_view f) { st.GetPruef(f); });
    });
    add(cmd::kQuickSearchSetup, [](Session& s) {
        auto& st = s.settings();
        return chooseFlags(
            s, "DlgSchnellEinst", "", [&st](std::string& f) { st.SetSchnellEinst(f); },
            [&st](std::string_view f) { st.GetSchnellEinst(f); });
    });
    add(cmd::kQuickSearch, [](Session& s) { return toggle(s, s.settings().Diversa.Schnellsuche); });
    add(cmd::kOverview, [](Session& s) { return toggle(s, s.settings().Diversa.UeberEingabe); });
    add(cmd::kColumnWidth, [](Session& s) {
        auto& x = s.settings().BildEinst.DimCells.X;
        const auto n = askWholeNumber(s, "Spaltenbreite", "Breite in Pixel", x, 1, 2000);
        if (!n) return Status::cancelled();
        x = *n;
        return applied(s);
    });
    add(cmd::kRowHeight, [](Session& s) {
        auto& y = s.settings().BildEinst.DimCells.Y;
        const auto n = askWholeNumber(s, "Zeilenhöhe", "Höhe in Pixel", y, 1, 2000);
        if (!n) return Status::cancelled();
        y = *n;
        return applied(s);
    });
    add(cmd::kResetSizes, [](Session& s) {
        s.settings().BildEinst.DimCells = {};
        return applied(s);
    });
    add(cmd::kResetFonts, [](Session& s) {
        s.settings().SetMainFontDefaults();
        return applied(s);
    });
    add(cmd::kResetColours, [](Session& s) {
        s.settings().SetColorDefaults();
        return applied(s);
    });
}

}  // namespace tav
