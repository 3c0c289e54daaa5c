#include "editor/table_files.h"

#include <filesystem>
#include <optional>

#include "core/text.h"
#include "editor/command_support.h"
#include "editor/grid_control.h"
#include "editor/session.h"
#include "env/dialogs.h"

namespace tav {

namespace {

constexpr std::size_t kShortPath = 32;

std::string folderOf(const std::string& file) {
    return std::filesystem::path(file).parent_path().string();
}

bool isUnnamed(const std::string& name) {
    return name.empty() || name == kUnnamedTable;
}

}  // namespace

void PutFileHist(Session& session) {
    const std::string name = session.fileName();
    if (isUnnamed(name)) return;
    auto& history = session.settings().FileHistory;
    std::size_t at = history.size() - 1;
    for (std::size_t i = history.size(); i-- > 0;)
        if (history[i] == name) {
            at = i;
            break;
        }
    for (std::size_t i = at; i > 0; --i) history[i] = history[i - 1];
    history[0] = name;
}

std::string GetFileHist(const Session& session, int n, bool shorten) {
    for (const std::string& e : session.settings().FileHistory) {
        if (e.empty() || --n > 0) continue;
        if (!shorten || charLength(e) <= kShortPath) return e;
        const std::filesystem::path p(e);
        auto part = p.begin();
        std::filesystem::path first = *part;
        if (p.has_root_directory() && ++part != p.end()) first /= *part;
        return first.string() + "/.../" + p.filename().string();
    }
    return {};
}

Status CheckSaved(Session& session) {
    PutFileHist(session);
    if (!session.modified()) return {};
    const char answer = AskYesNoCancel(
        session.ui(), "\"" + session.fileName() + "\" " + session.catalogue().GetLangMsg("MsgFileChanged"));
    if (answer == 'N') return {};
    if (answer != 'Y') return Status::cancelled();
    Status saved = SaveTab(session, false);
    if (!saved) session.setModified(true);
    return saved;
}

Status SaveTab(Session& session, bool saveAs) {
    commitEdit(session);
    std::string name = session.fileName();
    if (saveAs || isUnnamed(name)) {
        const std::optional<std::string> chosen = askFile(session, DialogKind::SaveFile, "Tabelle speichern",
                                                          isUnnamed(name) ? std::string() : name);
        if (!chosen) return Status::cancelled();
        session.settings().InitialDir = folderOf(*chosen);
        if (ConfirmOverwrite(session.ui(), *chosen) != 'Y') return Status::cancelled();
        name = *chosen;
    }
    const Status saved = session.saveTable(name, session.progress());
    session.report(saved);
    return saved.ok() ? Status() : commandFailed();
}

}  // namespace tav
