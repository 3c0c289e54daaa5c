#include "editor/tool_bar.h"

#include <array>

#include "editor/command_registry.h"

namespace tav {

namespace {

constexpr std::array<std::string_view, 42> kLayout = {
    "NewButton",
    "OpenButton",
    "SaveButton",
    "",
    "UndoButton",
    "CopyButton",
    "CutButton",
    "PasteButton",
    "DateButton",
    "TimeButton",
    "",
    "FindButton",
    "ReplaceButton",
    "SuchRueckButton",
    "MemoButton",
    "UeberButton",
    "WechselButton",
    "LinksButton",
    "RechtsButton",
    "ObenButton",
    "UntenButton",
    "ZlTypButton",
    "",
    "ZusatzButton",
    "KSBZyklischButton",
    "cfButton",
    "SortZlButton",
    "SortSpButton",
    "NachschlagenButton",
    "PruefButton",
    "FiltButton",
    "",
    "ImageButton",
    "ScatterButton",
    "GraphButton",
    "BiplotButton",
    "MapButton",
    "MacroButton",
    "ExternButton",
    "ClipButton",
    "FontButton",
    "HelpButton",
};
constexpr std::size_t kButtons = kLayout.size();

}  // namespace

std::span<const std::string_view> toolBarLayout() {
    return std::span<const std::string_view>(kLayout.data(), kButtons);
}

const CommandEntry* toolButtonCommand(std::string_view button) {
    if (button.empty()) return nullptr;
    for (const CommandEntry& e : commands::allCommands())
        if (e.button == button) return &e;
    return nullptr;
}

bool toolButtonShown(std::string_view flags, std::size_t i) {
    return i + 1 >= kButtons || i >= flags.size() || flags[i] != '1';
}

}  // namespace tav
