#include "core/memory.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "core/numbers.h"

namespace tav {

std::optional<double> availableMemory() {
    if (std::FILE* f = std::fopen("/proc/meminfo", "r")) {
        char line[256];
        std::optional<double> kilobytes;
        while (!kilobytes && std::fgets(line, sizeof line, f)) {
            if (std::strncmp(line, "MemAvailable:", 13) != 0) continue;
            double v = 0;
            bool digits = false;
            for (const char* c = line + 13; *c; ++c) {
                if (*c >= '0' && *c <= '9') {
                    v = v * 10 + (*c - '0');
                    digits = true;
                } else if (digits) {
                    break;
                }
            }
            if (digits) kilobytes = v;
        }
        std::fclose(f);
        if (kilobytes) return *kilobytes * 1024;
    }
    const long pages = ::sysconf(_SC_AVPHYS_PAGES), size = ::sysconf(_SC_PAGESIZE);
    if (pages > 0 && size > 0) return static_cast<double>(pages) * static_cast<double>(size);
    return std::nullopt;
}

std::string memorySizeText(double bytes) {
    static const char* const kUnits[] = {"Bytes", "KB", "MB", "GB", "TB", "PB"};
    int unit = 0;
    while (bytes >= 1024 && unit < 5) {
        bytes /= 1024;
        ++unit;
    }
    return formatNumber(bytes, unit > 0 && bytes < 10 ? 1 : 0) + " " + kUnits[unit];
}

}  // namespace tav
