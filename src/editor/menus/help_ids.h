#pragma once
// The identifiers of the commands of the menu "Hilfe" that the program names in its code. Each is the
// number of the command in the menu table beside it; the rest of the menu is known by its table only.

#include <cstdint>

namespace tav::cmd {

inline constexpr std::int64_t kHelp = 111010000;     // "? TAVOLEX-Hilfe"
inline constexpr std::int64_t kVersion = 111020000;  // "Version"
inline constexpr std::int64_t kRelease = 111030000;  // "Gelöschte Zeilen freigeben"

}  // namespace tav::cmd
