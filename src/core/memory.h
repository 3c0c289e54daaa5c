#pragma once
// The memory an array that grows with the data may take, asked before it is made, and a size as a
// message names it.

#include <optional>
#include <string>

namespace tav {

// The bytes the system can give the program now without swapping (MemAvailable of /proc/meminfo,
// else the free physical pages); nothing where it does not say.
std::optional<double> availableMemory();

// A size in bytes as a message names it: "512 Bytes", "64 KB", "820 MB", "149 GB" (powers of 1024,
// one decimal below 10).
std::string memorySizeText(double bytes);

}  // namespace tav
