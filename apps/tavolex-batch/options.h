#pragma once
// The command line of the batch runner: its options, read with CLI11, and the checks of what goes together.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "editor/tv_grid.h"
#include "table/table_codes.h"

namespace batch {

// Exit status of the runner.
constexpr int kDone = 0;
constexpr int kStatementFailed = 1;
constexpr int kUsage = 2;
constexpr int kFileError = 3;

struct Export {
    int layout;
    std::string file;
};

struct Options {
    std::string table;
    std::vector<std::string> moreTables;  // with --macro
    int importLayout = tav::kLayoutNative;
    std::optional<char32_t> delimiter;
    std::optional<char32_t> qualifier;
    int exportEncoding = -1;
    bool summary = false;
    bool stats = false;
    int coverSystem = 0;
    std::string coverFile;
    int language = -1;
    std::string env;
    std::string speciesDb;
    std::string speciesList;
    std::string indicatorList;  // an indicator value list text to import
    int indicatorNumber = 0;    // its list number; 0: not given
    std::vector<std::string> lookups;
    std::string save;
    std::vector<Export> exports;
    std::optional<std::uint64_t> seed;
    bool acceptPresets = false;
    bool printWindows = false;
    bool listCommands = false;
    std::string writeHelp;
    std::string helpTexts;
    std::string run;
    std::string macro;
    std::string collection;
    std::vector<std::string> answers;
    std::string record;
    // --cursor: the grid, and the releve column and row, 1-based.
    struct CursorPlace {
        tav::Grid grid;
        int col, row;
    };
    std::optional<CursorPlace> cursor;
    std::optional<std::array<int, 4>> select;
    std::vector<int> markRows;  // 1-based
    std::vector<int> markHeaderRows;
    std::vector<int> markCols;
};

// Reads the command line into o. The exit status when the run ends here: a usage error (its message and the
// usage on stderr), --help or --version (on stdout); nothing when the run goes on.
std::optional<int> readOptions(int argc, char** argv, Options& o);

// A usage error found once the run has started: the message and the usage on stderr. Gives kUsage.
int usageError(const std::string& what);

}  // namespace batch
