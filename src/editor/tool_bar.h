#pragma once
// The tool bar's buttons from left to right, with an empty name for each separator. The flags of the
// setting ToolButtons count the separators too: a "1" at a button's place hides it, and the last button
// always shows.

#include <span>
#include <string_view>

namespace tav {

struct CommandEntry;

std::span<const std::string_view> toolBarLayout();
// The command a button runs (nullptr for a separator or an unknown name).
const CommandEntry* toolButtonCommand(std::string_view button);
// Whether button i of the layout shows under the flags.
bool toolButtonShown(std::string_view flags, std::size_t i);

}  // namespace tav
