#include "editor/statements.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "core/numbers.h"
#include "core/text.h"
#include "editor/caption_path.h"
#include "editor/dispatch.h"
#include "editor/macro_collection.h"
#include "editor/session.h"
#include "env/dialogs.h"

namespace tav {

namespace {

// One field of a statement text: [begin, end).
struct Field {
    std::size_t begin;
    std::size_t end;
};

Field fieldAtPos(const std::string& text, std::size_t pos) {
    const std::size_t end = text.find(';', pos);
    return {pos, end == std::string::npos ? text.size() : end};
}

// How many statements a macro's text holds: commands and arguments alternate, and a command at the end
// without its argument is a statement of its own.
std::size_t statementCount(std::string_view text) {
    if (text.empty()) return 0;
    const std::size_t fields = static_cast<std::size_t>(std::count(text.begin(), text.end(), ';')) + 1;
    return (fields + 1) / 2;
}

// Between control statements the display is refreshed after this many.
constexpr std::size_t kControlStatementsShown = 4096;

// How much of a long statement text a failure shows on either side of the marker; the cut falls on a
// field boundary.
constexpr std::size_t kShownAround = 2000;

std::string shortened(std::string text, std::size_t marker) {
    if (text.size() <= 2 * kShownAround + kErrorMarker.size()) return text;
    const std::size_t after = marker + kErrorMarker.size();
    if (after + kShownAround < text.size()) {
        const std::size_t cut = text.rfind(';', after + kShownAround);
        if (cut != std::string::npos && cut >= after) text.replace(cut, std::string::npos, ";…");
    }
    if (marker > kShownAround) {
        const std::size_t cut = text.find(';', marker - kShownAround);
        if (cut != std::string::npos && cut < marker) text.replace(0, cut, "…");
    }
    return text;
}

// A running macro. A macro that a statement inserts is a level of its own above the level of that
// statement, which goes on behind it when it is done. When the inserting statement was the last of its
// level, nothing of that level is left to come back to, and the inserted macro takes its place: a macro
// that ends by inserting itself loops without nesting deeper.
class MacroRun {
  public:
    MacroRun(Session& session, Dispatcher& dispatcher, std::string_view text, std::size_t start,
             const MacroCollection* collection)
        : session_(session), dispatcher_(dispatcher), collection_(collection) {
        levels_.push_back({std::string(text), start});
    }

    Status run();

  private:
    struct Level {
        std::string text;
        std::size_t pos;  // where the next statement begins; past the end when none is left
    };

    // Puts the statements of the macro argument names in front of the rest.
    Status insert(const std::string& command, std::string_view argument, std::size_t statementEnd);
    Status runCommand(const std::string& command, std::string_view argument, std::size_t statementEnd);
    // The run stops: the reason (a catalogue text followed by what it concerns), then the statements
    // with the marker behind the one at statementEnd of the innermost level, so the user sees which
    // statement it was.
    Status stop(std::size_t statementEnd, const char* reasonKey, const std::string& what) const;
    bool aborted() const { return session_.run().abortRequested || session_.progress().aborted(); }

    Session& session_;
    Dispatcher& dispatcher_;
    const MacroCollection* collection_;
    std::vector<Level> levels_;  // the outermost first
    std::size_t statementsRun_ = 0;
    std::size_t statementsInserted_ = 0;
    bool elseFlag_ = false;
};

Status MacroRun::stop(std::size_t statementEnd, const char* reasonKey, const std::string& what) const {
    // The levels as one text, each inserted one where its statement inserted it.
    std::string text;
    for (std::size_t i = 0; i + 1 < levels_.size(); ++i) {
        const Level& l = levels_[i];
        text.append(l.text, 0, std::min(l.pos, l.text.size()));
        if (l.pos > l.text.size()) text += ';';
    }
    const std::string& innermost = levels_.back().text;
    text.append(innermost, 0, statementEnd);
    const std::size_t marker = text.size();
    text += kErrorMarker;
    text.append(innermost, statementEnd);
    for (std::size_t i = levels_.size() - 1; i-- > 0;) {
        const Level& l = levels_[i];
        text += ';';
        text.append(l.text, std::min(l.pos, l.text.size()));
    }
    return Status::failure(Message::key(Severity::Error, reasonKey)
                               .add(" " + what + "\n\n" + shortened(std::move(text), marker)));
}

Status MacroRun::insert(const std::string& command, std::string_view argument, std::size_t statementEnd) {
    const std::string what = command + " " + std::string(argument);
    const MacroEntry* entry = collection_ ? collection_->find(argument) : nullptr;
    if (!entry) return stop(statementEnd, "MsgErrSub", what);
    const std::size_t count = statementCount(entry->contents);
    if (count == 0) return {};
    if (statementsInserted_ + count > kMaxInsertedStatements)
        return stop(statementEnd, "MacroTooManyInserted", what);
    statementsInserted_ += count;
    if (levels_.back().pos > levels_.back().text.size()) levels_.pop_back();
    levels_.push_back({entry->contents, 0});
    return {};
}

Status MacroRun::runCommand(const std::string& command, std::string_view argument, std::size_t statementEnd) {
    const CommandEntry* entry = findByCaptionPath(command, session_.catalogue());
    if (!entry) return stop(statementEnd, "MsgErrKey", command);
    const std::string caption = menuCaption(session_.catalogue(), entry->number, entry->caption, false);
    if (session_.run().stepMode)
        session_.ui().showInfo(command + "\n" + caption + "\n" + std::string(argument));
    else
        session_.progress().setStatus(caption + "\n" + std::string(argument) + "\nAbbruch: ESC");

    MacroAnswers& answers = session_.macroAnswers();
    answers.start(argument);
    const Status done = dispatcher_.execute(session_, *entry, CommandSource::Menu);
    const bool refused = answers.refused();
    answers.stop();
    if (refused) return stop(statementEnd, "MacroAnswerRefused", command + ";" + std::string(argument));
    // A command whose question the user declined or cancelled did nothing, and the run goes on with the
    // next statement, as it does after a command that ran.
    if (done.failed()) {
        Status failed = done;
        failed.merge(stop(statementEnd, "MacroNotDone", command));
        return failed;
    }
    if (aborted()) return stop(statementEnd, "MacroAborted", command);
    return {};
}

Status MacroRun::run() {
    while (!levels_.empty()) {
        Level& level = levels_.back();
        if (level.pos > level.text.size()) {
            levels_.pop_back();
            continue;
        }
        const Field commandField = fieldAtPos(level.text, level.pos);
        const std::string raw(trimBlanks(
            std::string_view(level.text).substr(commandField.begin, commandField.end - commandField.begin)));
        if (raw.empty()) break;
        std::size_t statementEnd = commandField.end;
        std::string argument;
        if (commandField.end < level.text.size()) {
            const Field argumentField = fieldAtPos(level.text, commandField.end + 1);
            argument = level.text.substr(argumentField.begin, argumentField.end - argumentField.begin);
            statementEnd = argumentField.end;
        }
        level.pos = statementEnd + 1;
        const std::string command = upperFold(raw);
        const bool control = command == "&SUB" || command == "&ELSE" || command.starts_with("&IF");
        if (++statementsRun_ > kMaxMacroStatements)
            return stop(statementEnd, "MacroTooLong", control ? command + " " + argument : command);
        if (!control) {
            // Also a caption path whose first part is written with its "&".
            elseFlag_ = false;
            if (Status s = runCommand(command, argument, statementEnd); !s) return s;
            continue;
        }
        bool inserting = false;
        if (command == "&SUB") {
            inserting = true;
        } else if (command == "&ELSE") {
            inserting = elseFlag_;
            elseFlag_ = false;
        } else {
            // The condition keeps the case it was written in: texts compare case-sensitively.
            const std::optional<bool> holds = evaluateCondition(std::string_view(raw).substr(3), session_);
            if (!holds) return stop(statementEnd, "MacroBadCondition", raw);
            inserting = *holds;
            elseFlag_ = !*holds;
        }
        // Control statements run no command that would let Esc through: the display is refreshed now
        // and then, which takes the keys pressed meanwhile.
        if (statementsRun_ % kControlStatementsShown == 0 && !session_.run().stepMode)
            session_.progress().setStatus(command + " " + argument + "\nAbbruch: ESC");
        if (aborted()) return stop(statementEnd, "MacroAborted", command + " " + argument);
        if (inserting) {
            if (Status s = insert(command, trimBlanks(argument), statementEnd); !s) return s;
        }
    }
    return {};
}

struct Operator {
    std::string_view text;
    int kind;  // 0 =, 1 <>, 2 <, 3 >, 4 <=, 5 >=
};

constexpr std::array<Operator, 7> kOperators{{
    {"!=", 1},
    {"<>", 1},
    {"<=", 4},
    {">=", 5},
    {"<", 2},
    {">", 3},
    {"=", 0},
}};

std::string operand(std::string_view text, const Session& session) {
    const std::string_view t = trimBlanks(text);
    if (t.size() == 2 && (t[0] == '&' || t[0] == '#') && t[1] >= '1' && t[1] <= '8') {
        const std::string& value = session.run().variables[static_cast<std::size_t>(t[1] - '1')];
        if (t[0] == '&') return value;
        const std::string_view v = trimBlanks(value);
        return std::string(v.substr(0, v.find(' ')));
    }
    std::string literal;
    for (char c : t)
        if (c != '"') literal += c;
    return literal;
}

template <typename T>
bool compare(const T& a, const T& b, int kind) {
    switch (kind) {
        case 0:
            return a == b;
        case 1:
            return a != b;
        case 2:
            return a < b;
        case 3:
            return b < a;
        case 4:
            return !(b < a);
        default:
            return !(a < b);
    }
}

}  // namespace

std::optional<bool> evaluateCondition(std::string_view condition, const Session& session) {
    std::string c(condition);
    for (char& ch : c)
        if (ch == '\'') ch = '"';
    for (const Operator& op : kOperators) {
        const std::size_t at = c.find(op.text);
        if (at == std::string::npos) continue;
        const std::string left = operand(std::string_view(c).substr(0, at), session);
        const std::string right = operand(std::string_view(c).substr(at + op.text.size()), session);
        if (c.find('"') != std::string::npos || c.find('&') != std::string::npos)
            return compare(left, right, op.kind);
        const std::optional<double> a = parseNumber(trimBlanks(left));
        const std::optional<double> b = parseNumber(trimBlanks(right));
        if (!a || !b) return std::nullopt;
        return compare(*a, *b, op.kind);
    }
    return std::nullopt;
}

Status runStatements(Session& session, Dispatcher& dispatcher, std::string_view statements,
                     const MacroCollection* collection) {
    return MacroRun(session, dispatcher, statements, 0, collection).run();
}

Status runMacroText(Session& session, Dispatcher& dispatcher, std::string_view macroText,
                    const MacroCollection* collection) {
    const std::size_t header = macroText.find(';');
    if (header == std::string_view::npos) return {};
    return MacroRun(session, dispatcher, macroText, header + 1, collection).run();
}

Status runMacroOverFiles(Session& session, Dispatcher& dispatcher, const MacroCollection& collection,
                         std::string_view macroText, const std::vector<std::string>& files) {
    Status overall;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string& file = files[i];
        const Result<ReadResult> opened = session.openTable(file, kLayoutNative, session.progress());
        Status ran = opened.status();
        if (opened.value() == ReadResult::Ok) {
            session.buffer().ClearM();
            ran.merge(runMacroText(session, dispatcher, macroText, &collection));
        } else {
            ran.fail();
        }
        session.report(ran);
        if (!ran) {
            overall.fail();
            if (i + 1 < files.size() &&
                AskYesNoCancel(session.ui(),
                               "Die Datei " + file + "\nwurde nicht fertig bearbeitet. Weiter?") != 'Y')
                break;
        }
        session.run().abortRequested = false;
    }
    session.ui().showInfo(session.catalogue().GetLangMsg("MsgMakroE"));
    session.setModified(false);
    session.report(session.newTable());
    return overall;
}

}  // namespace tav
