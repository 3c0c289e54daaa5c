#pragma once
// The help pages of the menus: each top menu and some of its submenus have a page of their own, which
// every command inside them shares.

#include <cstdint>
#include <string>

namespace tav {

// The help page of a command number: "::/" + page + ".htm"; empty below 1000.
std::string GetHelpTopic(std::int64_t n);

}  // namespace tav
