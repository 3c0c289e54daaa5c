// The options of the batch runner. CLI11 finds them on the command line and gathers their values; the
// runner's own rules hold on top of it: the first mistake on the line is the one named, in the runner's
// words; an option and its value are two words ("--save FILE"), so "--save=FILE" is an unknown option; a
// value is the next word whatever it looks like; and an option that takes a value is given once, except
// --lookup, --export-layout and --answer.

#include "options.h"

#include <CLI/CLI.hpp>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string_view>
#include <system_error>
#include <utility>

#include "core/numbers.h"
#include "core/text.h"

namespace batch {
namespace {

const char* const kSynopsis =
    "usage: tavolex-batch [options] TABLE\n"
    "       tavolex-batch --macro NAME --collection FILE [--answer TOKEN …] TABLE TABLE …\n"
    "       tavolex-batch --list-commands [--lang N] [--env FILE]\n";
const char* const kEpilogue =
    "Every option that takes a value is given at most once, except --lookup, --export-layout and --answer.\n"
    "Exit status: 0 done, 1 a statement of --run or --macro failed, 2 usage error, 3 a file could not be "
    "read or\n"
    "written.\n";

// The column at which the descriptions of the options begin.
constexpr std::size_t kDescriptionColumn = 25;

// The synopsis, the options in the order they were added with their descriptions, the options without a
// description (--version, --help) on one line, and the epilogue.
std::string usageText(const CLI::App* app) {
    std::string text = app->get_description();
    std::string bare;
    for (const CLI::Option* option : app->get_options()) {
        const std::string name = "--" + option->get_lnames().front();
        if (option->get_description().empty()) {
            bare += (bare.empty() ? "  " : ", ") + name;
            continue;
        }
        std::string entry = "  " + name;
        if (!option->get_type_name().empty()) entry += " " + option->get_type_name();
        const std::size_t width = tav::charLength(entry);
        entry += width < kDescriptionColumn ? std::string(kDescriptionColumn - width, ' ') : "  ";
        for (const char c : option->get_description()) {
            entry += c;
            if (c == '\n') entry.append(kDescriptionColumn, ' ');
        }
        text += entry + "\n";
    }
    if (!bare.empty()) text += bare + "\n";
    return text + app->get_footer();
}

CLI::ValidationError usageMistake(std::string message) {
    return CLI::ValidationError(std::move(message), kUsage);
}

// "1,3,5-7" → 1, 3, 5, 6, 7; std::nullopt for anything else, numbers below 1 and reversed ranges.
std::optional<std::vector<int>> numberList(std::string_view text) {
    std::vector<int> out;
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) comma = text.size();
        const std::string_view item = text.substr(start, comma - start);
        const std::size_t dash = item.find('-');
        const auto from = tav::parseInteger(item.substr(0, dash));
        const auto to = dash == std::string_view::npos ? from : tav::parseInteger(item.substr(dash + 1));
        if (!from || !to || *from < 1 || *to < *from || *to > 1'000'000) return std::nullopt;
        for (std::int64_t n = *from; n <= *to; ++n) out.push_back(static_cast<int>(n));
        if (comma == text.size()) return out;
        start = comma + 1;
    }
}

std::optional<char32_t> oneCharacter(std::string_view s) {
    if (s == "tab" || s == "\\t") return U'\t';
    std::size_t pos = 0;
    if (s.empty()) return std::nullopt;
    char32_t c = tav::nextCodePoint(s, pos);
    if (pos != s.size() || c == U'\r' || c == U'\n' || c == 0xFFFD) return std::nullopt;
    return c;
}

using Setter = std::function<bool(const std::string&)>;  // false: the value is refused

// A value that must not be empty, such as a file name.
Setter text(std::string& into) {
    return [&into](const std::string& v) {
        into = v;
        return !v.empty();
    };
}

Setter number(int& into, std::int64_t lowest, std::int64_t highest) {
    return [&into, lowest, highest](const std::string& v) {
        const std::optional<std::int64_t> n = tav::parseInteger(v);
        if (!n || *n < lowest || *n > highest) return false;
        into = static_cast<int>(*n);
        return true;
    };
}

Setter character(std::optional<char32_t>& into) {
    return [&into](const std::string& v) { return (into = oneCharacter(v)).has_value(); };
}

Setter rows(std::vector<int>& into) {
    return [&into](const std::string& v) {
        std::optional<std::vector<int>> n = numberList(v);
        if (n) into = std::move(*n);
        return n.has_value();
    };
}

// 0 … 4, or the initial of the language.
bool setLanguage(int& into, const std::string& v) {
    static const std::string_view codes = "DFILE";
    if (v.size() == 1) {
        if (const std::size_t at =
                codes.find(static_cast<char>(std::toupper(static_cast<unsigned char>(v[0]))));
            at != std::string_view::npos) {
            into = static_cast<int>(at);
            return true;
        }
    }
    const std::optional<std::int64_t> n = tav::parseInteger(v);
    if (!n || *n < 0 || *n > 4) return false;
    into = static_cast<int>(*n);
    return true;
}

// Reads the command line through CLI11. Every option's callback runs as soon as its values are gathered
// (trigger_on_parse); the words that name no option, tables and unknown options alike, go to CLI11's
// remaining list and are taken from there before the next option. So every word is seen in its order on
// the line, and the word an option starts at is known: its name alone, or a mistake.
class CommandLine {
  public:
    explicit CommandLine(Options& o);
    std::optional<int> read(int argc, char** argv);
    std::string usage() const { return app_.help(); }

  private:
    // An option as the runner declares it to CLI11, with what the runner itself checks.
    struct Declared {
        CLI::Option* option = nullptr;
        std::string takes;  // what its value is, for the message when the value is missing or refused
        bool repeatable = false;
        std::function<bool(const CLI::results_t&)> set;  // false: a value is refused
    };

    void addOptions();
    void value(const std::string& name, const std::string& valueName, const std::string& help,
               const std::string& takes, Setter set, bool repeatable = false);
    void flag(const std::string& names, const std::string& help, std::function<void()> set,
              bool repeatable = false);
    CLI::Option* add(const std::string& names, const std::string& help, const std::string& takes,
                     bool repeatable, std::function<bool(const CLI::results_t&)> set);
    void take(const Declared& entry, const CLI::results_t& values);
    [[noreturn]] void valueMissing();
    void takeLooseWords();
    std::string name(const Declared& entry) const { return entry.option->get_name(); }

    CLI::App app_;
    Options& o_;
    std::vector<Declared> declared_;
    std::vector<std::string> words_;    // the arguments in their order
    std::vector<std::string> pending_;  // what CLI11 has not yet read, the next word last
    std::size_t seen_ = 0;              // the words dealt with
    std::size_t looseSeen_ = 0;         // of CLI11's remaining words, those dealt with
    std::set<const CLI::Option*> given_;
};

CommandLine::CommandLine(Options& o) : app_(kSynopsis, "tavolex-batch"), o_(o) {
    app_.set_help_flag();
    app_.allow_extras();
    app_.footer(kEpilogue);
    app_.formatter_fn([](const CLI::App* app, std::string, CLI::AppFormatMode) { return usageText(app); });
    app_.failure_message([](const CLI::App* app, const CLI::Error& e) {
        return "error: " + std::string(e.what()) + "\n" + app->help();
    });
    addOptions();
}

// In the order of the usage.
void CommandLine::addOptions() {
    Options& o = o_;
    value("--import-layout", "N", "read TABLE as text layout N (3 normal, 4 transposed) instead of native",
          "3 or 4", number(o.importLayout, 3, 4));
    value("--delimiter", "C", "field delimiter of text layouts: one character, or \"tab\"", "one character",
          character(o.delimiter));
    value("--qualifier", "C", "text qualifier of text layouts (default none)", "one character",
          character(o.qualifier));
    value("--export-encoding", "N", "encoding of text exports: 0 UTF-16, 1 UTF-8, 2 Windows-1252, 3 ASCII",
          "0, 1, 2 or 3", number(o.exportEncoding, 0, 3));
    value("--env", "FILE",
          "work environment settings file (language, delimiters, encodings, cover-code\n"
          "system); options given on the command line win over it",
          "a file name", text(o.env));
    value("--species-db", "FILE", "species database (.adb) to open; text imports recognise its species",
          "a value", text(o.speciesDb));
    value("--import-species-list", "TEXT", "import a species list text into the --species-db database first",
          "a value", text(o.speciesList));
    value("--import-indicators", "TEXT",
          "import an indicator value list text into the --species-db database (after\n"
          "--import-species-list); it becomes the current list",
          "a value", text(o.indicatorList));
    value("--indicator-list", "N",
          "number of that indicator list, 1 … 99 (default 1); it replaces a list there,\n"
          "whose previous file is kept as .~zN. Without --import-indicators: the current\n"
          "list",
          "a number from 1 to 99", number(o.indicatorNumber, 1, 99));
    value(
        "--lookup", "NAME", "print the species records NAME finds (key;name;accepted key), may be repeated",
        "a value",
        [&o](const std::string& v) {
            if (!v.empty()) o.lookups.push_back(v);
            return !v.empty();
        },
        true);
    flag(
        "--summary", "print what was read", [&o] { o.summary = true; }, true);
    flag(
        "--stats",
        "print per species row its frequency, constancy and total cover and per\n"
        "releve its species count and total cover, as \";\"-separated lines",
        [&o] { o.stats = true; }, true);
    value("--cover-system", "N",
          "cover-code system 1 … 9, also for a table with its own (TABLE.$dc);\n"
          "default: the table's own, else that of --env, else 6 (Braun-Blanquet)",
          "a number from 1 to 9", number(o.coverSystem, 1, 9));
    value("--cover-file", "FILE", "cover-code definition file (instead of --cover-system)", "a file name",
          text(o.coverFile));
    value("--save", "FILE", "write the table in the native layout", "a file name", text(o.save));
    add("--export-layout", "write the table in text layout N (1, 3, 4, 20, 21); may be repeated",
        "a layout (1, 3, 4, 20, 21) and a file name", true,
        [&o](const CLI::results_t& v) {
            const std::optional<std::int64_t> n = tav::parseInteger(v[0]);
            if (!n || (*n != 1 && *n != 3 && *n != 4 && *n != 20 && *n != 21) || v[1].empty()) return false;
            o.exports.push_back({static_cast<int>(*n), v[1]});
            return true;
        })
        ->type_name("N FILE")
        ->type_size(2);
    value("--lang", "N",
          "language of the texts: 0 or D German, 1 or F French, 2 or I Italian,\n"
          "3 or L Latin, 4 or E English (default: the one --env names, else the\n"
          "locale's: LC_ALL, LC_MESSAGES, LANG, e.g. en_GB for English; else German)",
          "0 … 4 or one of D, F, I, L, E", [&o](const std::string& v) { return setLanguage(o.language, v); });
    value("--seed", "N", "seed of the random generator, a whole number from 0 on (default: the clock)",
          "a whole number from 0 on", [&o](const std::string& v) {
              const std::optional<std::int64_t> n = tav::parseInteger(v);
              if (n && *n >= 0) o.seed = static_cast<std::uint64_t>(*n);
              return n && *n >= 0;
          });
    flag("--print-windows",
         "write the lines of every table or list window a command shows to the\n"
         "standard output, after a line \"== \" and the window's caption",
         [&o] { o.printWindows = true; });
    flag(
        "--accept-presets",
        "a question no option answers takes the preset answer of its dialog (an\n"
        "\"info: \" line names both); never a question whether to overwrite a file",
        [&o] { o.acceptPresets = true; }, true);
    value("--write-help", "FOLDER",
          "write the help pages (one per topic and index.htm) into FOLDER; no TABLE", "a folder",
          [&o](const std::string& v) {
              o.writeHelp = v;
              o.listCommands = true;  // like the listing: no table, nothing else
              return !v.empty();
          });
    value("--help-texts", "FOLDER",
          "with --write-help: the texts of the pages (every *.txt of FOLDER, lines\n"
          "TOPIC;TEXT or NUMBER;TEXT)",
          "a folder", text(o.helpTexts));
    flag("--list-commands",
         "print every menu command, one line each: number;caption path (the captions\n"
         "from the top menu down, in the language of the texts);owning module;\n"
         "\"verfügbar\" or \"nicht verfügbar\" in the batch runner, \"Untermenü\" for\n"
         "a menu of commands; no TABLE",
         [&o] { o.listCommands = true; });
    value("--cursor", "G,C,R", "place the cursor before --run: grid 1 … 4, releve column and row, 1-based",
          "grid (1 … 4), column and row, e.g. 4,1,1", [&o](const std::string& v) {
              const std::optional<std::vector<int>> n = numberList(v);
              if (!n || n->size() != 3 || v.find('-') != std::string::npos) return false;
              const std::optional<tav::Grid> grid = tav::gridFromNumber((*n)[0]);
              if (!grid) return false;
              o.cursor = Options::CursorPlace{*grid, (*n)[1], (*n)[2]};
              return true;
          });
    value("--select", "C1,R1,C2,R2",
          "a selection rectangle in the cursor's grid before --run, from releve column\n"
          "C1 and row R1 to C2 and R2, 1-based (in grids 1 and 3 the columns are 1)",
          "two corners, column and row each, e.g. 1,1,3,2", [&o](const std::string& v) {
              const std::optional<std::vector<int>> n = numberList(v);
              if (!n || n->size() != 4 || v.find('-') != std::string::npos) return false;
              o.select = std::array<int, 4>{(*n)[0], (*n)[1], (*n)[2], (*n)[3]};
              return true;
          });
    const std::string list = "1-based numbers and ranges a-b, \",\"-separated";
    value("--mark-rows", "LIST", "mark species rows before --run: 1-based, \",\"-separated, ranges a-b", list,
          rows(o.markRows));
    value("--mark-cols", "LIST", "mark releve columns before --run, as --mark-rows", list, rows(o.markCols));
    value("--mark-header-rows", "LIST", "mark header rows before --run, as --mark-rows", list,
          rows(o.markHeaderRows));
    value("--run", "'CMD;ARG;…'",
          "run statements on the table once it is read: caption paths, each followed by\n"
          "its answers; a failed statement stops the run, marked with \" <-- ERROR \",\n"
          "and nothing is saved or exported",
          "a value", text(o.run));
    value("--macro", "NAME",
          "run the macro NAME (its caption or code) of --collection on the table; with\n"
          "several tables on each in turn (nothing is saved unless the macro saves)",
          "a value", text(o.macro));
    value("--collection", "FILE",
          "the macro collection --macro and the macro statements \"&SUB\", \"&IF\",\n"
          "\"&ELSE\" take their macros from",
          "a value", text(o.collection));
    value(
        "--answer", "TOKEN",
        "answers the next question no statement answers (Y, N, C for yes, no,\n"
        "cancel; an item, a number or a file name), may be repeated",
        "a value",
        [&o](const std::string& v) {
            o.answers.push_back(v);  // an empty answer too
            return true;
        },
        true);
    value("--record", "FILE",
          "record the commands of --run or --macro from the first on and write the\n"
          "recording to FILE at the end; FILE is none of the files the run reads or\n"
          "writes",
          "a value", text(o.record));
    flag("--version", "", [] { throw CLI::CallForVersion("tavolex-batch " TAVOLEX_VERSION, kDone); });
    flag("-h,--help", "", [] { throw CLI::CallForHelp(); });
}

void CommandLine::value(const std::string& name, const std::string& valueName, const std::string& help,
                        const std::string& takes, Setter set, bool repeatable) {
    add(name, help, takes, repeatable, [set = std::move(set)](const CLI::results_t& v) {
        return set(v.front());
    })->type_name(valueName);
}

void CommandLine::flag(const std::string& names, const std::string& help, std::function<void()> set,
                       bool repeatable) {
    add(names, help, "", repeatable, [set = std::move(set)](const CLI::results_t&) {
        set();
        return true;
    })->expected(0);
}

CLI::Option* CommandLine::add(const std::string& names, const std::string& help, const std::string& takes,
                              bool repeatable, std::function<bool(const CLI::results_t&)> set) {
    const std::size_t index = declared_.size();
    CLI::Option* option = app_.add_option(
        names,
        [this, index](const CLI::results_t& values) {
            take(declared_[index], values);
            return true;
        },
        help);
    declared_.push_back({option, takes, repeatable, std::move(set)});
    // The callback runs each time the option is given, at once, and sees the values of that time only.
    return option->trigger_on_parse()->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

// An option given with its values: the words before it come first; then it must have been written as its
// name alone; then it may be given twice only if it says so; then its values.
void CommandLine::take(const Declared& entry, const CLI::results_t& values) {
    takeLooseWords();
    const std::string& word = words_[seen_];
    if (!entry.option->check_name(word)) throw usageMistake("unknown option " + word);
    seen_ = words_.size() - pending_.size();
    if (!entry.repeatable && !given_.insert(entry.option).second)
        throw usageMistake(word + " may be given only once");
    if (!entry.set(values)) throw usageMistake(name(entry) + " takes " + entry.takes);
}

// CLI11 ran out of words before the values of an option were complete: the option is the next word.
void CommandLine::valueMissing() {
    takeLooseWords();
    const std::string& word = words_[seen_];
    for (const Declared& entry : declared_) {
        if (!entry.option->check_name(word)) continue;
        if (!entry.repeatable && given_.count(entry.option))
            throw usageMistake(word + " may be given only once");
        throw usageMistake(name(entry) + " takes " + entry.takes);
    }
    throw usageMistake("unknown option " + word);  // "--seed=" at the end
}

// The words CLI11 found no option for since the last option: the tables, or an unknown option ("-5", "--",
// "--bogus=1" are all words beginning with "-").
void CommandLine::takeLooseWords() {
    const std::vector<std::string> loose = app_.remaining();
    for (; looseSeen_ < loose.size(); ++looseSeen_, ++seen_) {
        const std::string& word = loose[looseSeen_];
        if (word.size() > 1 && word[0] == '-') throw usageMistake("unknown option " + word);
        if (o_.table.empty())
            o_.table = word;
        else
            o_.moreTables.push_back(word);
    }
}

// Whether two names mean one file: the same file on disk (a link, another spelling), or the same path
// once made absolute and normal where the file does not exist yet.
bool sameFile(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::equivalent(a, b, ec)) return true;
    const auto normal = [](const std::string& name) {
        std::error_code e;
        const fs::path absolute = fs::absolute(name, e);
        if (e) return fs::path(name).lexically_normal();
        const fs::path canonical = fs::weakly_canonical(absolute, e);
        return e ? absolute.lexically_normal() : canonical;
    };
    return normal(a) == normal(b);
}

// The file of the run that the recording would replace, named as the user knows it; empty when the
// recording replaces none of them.
std::string fileTheRecordingReplaces(const Options& o) {
    if (o.record.empty()) return {};
    std::vector<std::pair<std::string, std::string>> files = {
        {"the table", o.table},
        {"the file of --save", o.save},
        {"the file of --env", o.env},
        {"the file of --species-db", o.speciesDb},
        {"the file of --import-species-list", o.speciesList},
        {"the file of --import-indicators", o.indicatorList},
        {"the file of --collection", o.collection},
        {"the file of --cover-file", o.coverFile},
    };
    for (const std::string& t : o.moreTables) files.emplace_back("the table", t);
    for (const Export& e : o.exports) files.emplace_back("the file of --export-layout", e.file);
    for (const auto& [what, file] : files)
        if (!file.empty() && sameFile(o.record, file)) return what + " " + file;
    return {};
}

// What the options given do not allow together; empty when they go together.
std::string misfit(const Options& o) {
    if (o.delimiter && o.delimiter == o.qualifier) return "--delimiter and --qualifier must differ";
    if (!o.coverFile.empty() && o.coverSystem > 0)
        return "--cover-system and --cover-file exclude each other";
    if ((!o.indicatorList.empty() || o.indicatorNumber > 0) && o.speciesDb.empty())
        return "--import-indicators and --indicator-list need --species-db";
    if ((!o.speciesList.empty() || !o.lookups.empty()) && o.speciesDb.empty())
        return "--import-species-list and --lookup need --species-db";
    const bool placing =
        o.cursor || o.select || !o.markRows.empty() || !o.markCols.empty() || !o.markHeaderRows.empty();
    if (o.listCommands) {
        // The listing reads nothing, so a table or an action beside it would silently do nothing.
        if (!o.table.empty() || !o.speciesDb.empty() || o.summary || o.stats || !o.save.empty() ||
            !o.exports.empty() || !o.run.empty() || !o.record.empty() || placing)
            return "--list-commands and --write-help take no table, species database or other action";
        return {};
    }
    if (!o.macro.empty() && o.collection.empty()) return "--macro needs --collection";
    if (!o.collection.empty() && o.macro.empty() && o.run.empty())
        return "--collection is for --macro or --run";
    if (!o.macro.empty() && !o.run.empty()) return "--run and --macro exclude each other";
    if (!o.moreTables.empty()) {
        if (o.macro.empty())
            return "more than one table given: " + o.table + " and " + o.moreTables.front() +
                   " (several tables need --macro)";
        // Each table is replaced by the next: what would be printed, saved or set on one of them is not
        // given for all.
        if (o.summary || o.stats || !o.save.empty() || !o.exports.empty() || placing)
            return "with several tables --macro runs alone: no --summary, --stats, --save, --export-layout, "
                   "--cursor, --select, --mark-rows or --mark-cols";
    }
    if (o.table.empty() && o.speciesDb.empty()) return "no table given";
    if (const std::string replaced = fileTheRecordingReplaces(o); !replaced.empty())
        return "--record names " + replaced + ": the recording would replace it";
    if (o.table.empty() && (!o.run.empty() || !o.macro.empty() || !o.record.empty() || o.cursor ||
                            !o.markRows.empty() || !o.markCols.empty() || !o.markHeaderRows.empty()))
        return "--run, --macro, --record, --cursor, --select, --mark-rows and --mark-cols need a table";
    return {};
}

std::optional<int> CommandLine::read(int argc, char** argv) {
    words_.assign(argv + 1, argv + argc);
    pending_.assign(words_.rbegin(), words_.rend());
    try {
        try {
            app_.parse(pending_);
        } catch (const CLI::ArgumentMismatch&) {
            valueMissing();
        }
        takeLooseWords();
        if (const std::string problem = misfit(o_); !problem.empty()) throw usageMistake(problem);
    } catch (const CLI::Error& e) {
        return app_.exit(e);
    }
    return std::nullopt;
}

}  // namespace

std::optional<int> readOptions(int argc, char** argv, Options& o) {
    return CommandLine(o).read(argc, argv);
}

int usageError(const std::string& what) {
    Options unused;
    std::fprintf(stderr, "error: %s\n%s", what.c_str(), CommandLine(unused).usage().c_str());
    return kUsage;
}

}  // namespace batch
