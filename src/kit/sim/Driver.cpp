/*
 * Runs a line-based command language against the application's screen, for scripts and tests. Each
 * line is cut into words by split, matched to one entry of a static command table, its words
 * checked against the entry's declared arguments, and the entry's step then acts on the Screen.
 * After the step, execute settles the main run loop, pumping requests and advancing the clock past
 * animations, unless the command was quit; nowait narrows that wait. runScript feeds a stream
 * through echo and execute, printing each echoed line, the result and the screen after it, plus
 * recent debug-log lines when a command left the screen unchanged. Failures are results with a
 * line starting "error: ", which isFailure counts.
 */
#include "kit/sim/Driver.h"

#include "kit/foundation/Log.h"
#include "kit/foundation/RunLoop.h"
#include "kit/net/Reachability.h"
#include "kit/ui/Application.h"
#include "kit/ui/CollectionView.h"
#include "kit/ui/ImageCarousel.h"
#include "kit/ui/PickerView.h"
#include "kit/ui/Switch.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TextField.h"
#include "kit/ui/Touch.h"
#include "kit/ui/Utf8.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <istream>
#include <mutex>
#include <optional>
#include <ostream>
#include <stdexcept>

namespace kit::sim {

using namespace kit::ui;

namespace {

// A command line cut into words. A word starting with a double quote runs to the next unescaped
// double quote and may hold the escapes quote() writes.
struct Token {
    // The word's text with any quoted escapes already decoded.
    std::string text;        // the word, unquoted
    // start and end delimit the word as typed (its quotes included), so restOf can cut the raw
    // line from one word to the last; end is one past the last character.
    std::size_t start = 0;   // where it stands in the line (its opening quote included)
    std::size_t end = 0;
    bool quoted = false;
};

struct Words {
    std::vector<Token> tokens;
    bool unclosed = false;  // a quote runs to the end of the line
};

// Returns -1 for anything that is not a hexadecimal digit.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The value of the `digits` hex digits at s[pos], or -1.
long hexValue(std::string_view s, std::size_t pos, std::size_t digits) {
    // Too few characters left returns -1, as does any non-digit; the escape then falls through to
    // the literal branch, so "\xZ1" gives the text xZ1.
    if (pos + digits > s.size()) return -1;
    long value = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        const int d = hexDigit(s[pos + i]);
        if (d < 0) return -1;
        value = value * 16 + d;
    }
    return value;
}

// Only spaces and tabs separate words; a carriage return or other whitespace stays inside a word.
bool isSpace(char c) { return c == ' ' || c == '\t'; }

Words split(std::string_view s) {
    Words words;
    std::size_t pos = 0;
    for (;;) {
        while (pos < s.size() && isSpace(s[pos])) ++pos;
        // Trailing spaces end the line without producing an empty token.
        if (pos == s.size()) return words;
        Token token;
        token.start = pos;
        // An unquoted word runs to the next space; a double quote inside it is kept as a plain
        // character.
        if (s[pos] != '"') {
            while (pos < s.size() && !isSpace(s[pos])) ++pos;
            token.text = std::string(s.substr(token.start, pos - token.start));
        } else {
            token.quoted = true;
            bool closed = false;
            for (++pos; pos < s.size(); ++pos) {
                const char c = s[pos];
                if (c == '"') {
                    closed = true;
                    ++pos;
                    break;
                }
                // A backslash that is the line's last character is kept as a backslash; the word
                // then stays unclosed.
                if (c != '\\' || pos + 1 == s.size()) {
                    token.text += c;
                    continue;
                }
                // Moves onto the character after the backslash, which the for loop then steps
                // past.
                const char e = s[++pos];
                if (e == 'n') {
                    token.text += '\n';
                } else if (e == 't') {
                    token.text += '\t';
                } else if (e == 'r') {
                    token.text += '\r';
                } else if (const long byte = e == 'x' ? hexValue(s, pos + 1, 2) : -1; byte >= 0) {
                    token.text += static_cast<char>(byte);
                    pos += 2;
                } else if (const long code = e == 'u' ? hexValue(s, pos + 1, 4) : -1; code >= 0) {
                    token.text += toUtf8(static_cast<char32_t>(code));
                    pos += 4;
                } else {
                    token.text += e;
                }
            }
            // An unclosed quoted word is still kept as a token, running to the end of the line;
            // callers check unclosed.
            if (!closed) words.unclosed = true;
        }
        token.end = pos;
        words.tokens.push_back(std::move(token));
    }
}

// The words from tokens[from] to the end of the line: the text itself when it is one quoted
// word, else the line as written.
std::string restOf(const Words& words, std::string_view line, std::size_t from) {
    const auto& t = words.tokens;
    // A lone quoted last word yields its decoded text; anything else yields the raw line from that
    // word to the end, quotes, escapes and inner spacing as typed. For `type f "a b"` the rest
    // from word 2 is a b; for `type f a  b` it is "a  b" with both spaces.
    if (from + 1 == t.size() && t[from].quoted) return t[from].text;
    return std::string(line.substr(t[from].start, t.back().end - t[from].start));
}

std::optional<int> toInt(const std::string& s) {
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole string must be one integer: "12x", " 12", "+12" and "" all give nullopt, as does a
    // value outside int.
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return value;
}

std::optional<double> toDouble(const std::string& s) {
    try {
        std::size_t used = 0;
        // std::stod skips leading whitespace and throws when nothing converts or the value is out
        // of range; the catch turns that into nullopt.
        const double value = std::stod(s, &used);
        // used must cover the whole string, so "1.5s" fails, and infinity or NaN spelt out are
        // refused by isfinite.
        if (used == s.size() && std::isfinite(value)) return value;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

std::string error(const std::string& text) { return "error: " + text; }

// An error about the words of command `name`, followed by its usage line.
std::string usageError(std::string_view name, const std::string& text) {
    // The usage line is appended only when the name is in the command table.
    const Command* command = Driver::command(name);
    return error(std::string(name) + ": " + text) + (command ? "\nusage: " + command->usage() : "");
}

constexpr const char* kAnswerAlert = "an alert is showing; answer it first (alert BUTTON)";

// The lines under the commands in help and in the README's list.
constexpr const char* kNotes[] = {
    "A HANDLE is a control's outlet name (phoneLoginBtn), its visible text, or #N as the screen shows it;",
    "a control in a table row or grid item is HANDLE@S.R (section S, row R) or HANDLE@R (section 0).",
    "Write a word holding spaces in double quotes. Indexes count from 0.",
    "A command ends once requests under way have answered and animations have ended; after nowait it",
    "does not wait for the requests, so the next command acts while they run (wait lets them finish).",
};

constexpr std::string_view kNowait = "nowait";

// The command after any leading `nowait` words.
std::string_view withoutNowait(const Words& words, std::string_view line) {
    const auto& tokens = words.tokens;
    std::size_t first = 0;
    while (first + 1 < tokens.size() && !tokens[first].quoted && tokens[first].text == kNowait) ++first;
    return first == 0 ? line : line.substr(tokens[first].start);
}

// The alternatives of a choice argument ("on|off"), or none.
std::vector<std::string_view> choices(std::string_view name) {
    std::vector<std::string_view> out;
    if (name.find('|') == std::string_view::npos) return out;
    // "on|off" gives on and off. At the last bar find returns npos, so substr runs to the end of
    // the name.
    for (std::size_t from = 0;;) {
        const auto bar = name.find('|', from);
        out.push_back(name.substr(from, bar - from));
        if (bar == std::string_view::npos) return out;
        from = bar + 1;
    }
}

// Fills `args` from the words after the command's name; "" when they fit, else the error.
std::string readArguments(const Command& command, const Words& words, std::string_view line,
                          std::vector<std::string>& args) {
    // An unclosed quote fails before any argument is read, whatever the command.
    if (words.unclosed) return usageError(command.name, "a quote is not closed");
    const auto& tokens = words.tokens;
    // Token 0 is the command's own name.
    std::size_t next = 1;
    for (std::size_t i = 0; i < command.arguments.size(); ++i) {
        const auto& argument = command.arguments[i];
        // When the words run out, an optional argument gets an empty string, so on success args
        // holds exactly one entry per declared argument and the steps may index a[1] without
        // checking.
        if (next == tokens.size()) {
            if (argument.optional) {
                args.emplace_back();
                continue;
            }
            std::string missing;
            // Every required argument from this one on is named: `type` alone gives "missing
            // HANDLE TEXT".
            for (std::size_t k = i; k < command.arguments.size(); ++k) {
                if (!command.arguments[k].optional) missing += std::string(missing.empty() ? "" : " ") + command.arguments[k].name;
            }
            return usageError(command.name, "missing " + missing);
        }
        // A Rest argument takes all remaining words at once; setting next to the end keeps them
        // from counting as words too many.
        if (argument.kind == Command::Kind::Rest) {
            args.push_back(restOf(words, line, next));
            next = tokens.size();
            continue;
        }
        const std::string& word = tokens[next++].text;
        const auto alternatives = choices(argument.name);
        // Only names holding a bar are checked, with an exact, case-sensitive match against each
        // alternative.
        if (!alternatives.empty() && std::find(alternatives.begin(), alternatives.end(), word) == alternatives.end()) {
            return usageError(command.name, "'" + word + "' is not one of " + argument.name);
        }
        if (argument.kind == Command::Kind::Integer && !toInt(word)) {
            return usageError(command.name, std::string(argument.name) + " is a whole number, not '" + word + "'");
        }
        if (argument.kind == Command::Kind::Number && !toDouble(word)) {
            return usageError(command.name, std::string(argument.name) + " is a number, not '" + word + "'");
        }
        args.push_back(word);
    }
    // For `back now please` this gives "2 words too many: 'now please'", cut from the line as
    // typed.
    if (next < tokens.size()) {
        const auto extra = tokens.size() - next;
        const std::string_view rest = line.substr(tokens[next].start, tokens.back().end - tokens[next].start);
        return usageError(command.name, (extra == 1 ? "a word too many: '" : std::to_string(extra) + " words too many: '") +
                                            std::string(rest) + "'");
    }
    return {};
}

}  // namespace

Driver::Driver(Screen::WindowSource window) : screen_(std::move(window)) {}

// At most 100 rounds. Everything pumps the loop until idle, waiting up to 70 seconds each time;
// Ready runs what is pending once and returns without touching animations; any other mode runs
// what is pending and then goes on to animations.
void Driver::settle(Settling how) {
    auto& loop = RunLoop::main();
    for (int round = 0; round < 100; ++round) {
        if (how == Settling::Everything) {
            loop.pumpUntilIdle(std::chrono::seconds(70));
        } else {
            loop.runPending();
            if (how == Settling::Ready) return;
        }
        // The clock is advanced by the animation time left; the round then repeats because ending
        // an animation may start more work, until none remains or the rounds run out.
        const double left = animationTimeRemaining();
        if (left <= 0) return;
        loop.advance(left);
    }
}

std::string Driver::execute(std::string_view command) {
    // Reset on every call so a previous nowait does not carry over; the nowait step lowers it
    // while run() is under way.
    settling_ = Settling::Everything;
    std::string result;
    try {
        result = run(command);
    } catch (const std::exception& e) {
        result = error(e.what());
    }
    if (quit_) return result;  // leaving: nothing more is waited for, neither requests nor animations
    try {
        settle(settling_);
    } catch (const std::exception& e) {
        // A fault while settling is appended on its own line, so isFailure still finds it after a
        // result that succeeded.
        result += (result.empty() ? "" : "\n") + error(e.what());
    }
    return result;
}

// Optional arguments appear in brackets: row's usage is "row N [SECTION]".
std::string Command::usage() const {
    std::string out = name;
    for (const auto& a : arguments) out += a.optional ? std::string(" [") + a.name + "]" : std::string(" ") + a.name;
    return out;
}

// The table is built once; its order is the order of help and commandList, and command() hands out
// pointers into it that stay valid for the program's life.
const std::vector<Command>& Driver::commands() {
    using K = Command::Kind;
    // The lambdas are written inside a member function so they may call the private steps.
    static const std::vector<Command> table{
        {"tap", {{"HANDLE"}}, "tap a control: its outlet name (phoneLoginBtn), its visible text, or #N",
         [](Driver& d, const auto& a) { return d.tap(a[0]); }},
        {"type", {{"HANDLE"}, {"TEXT", K::Rest}}, "replace a field's text, through its delegate",
         [](Driver& d, const auto& a) { return d.type(a[0], a[1]); }},
        {"switch", {{"HANDLE"}, {"on|off"}}, "flip a switch",
         [](Driver& d, const auto& a) { return d.flip(a[0], a[1]); }},
        {"row", {{"N", K::Integer}, {"SECTION", K::Integer, true}}, "select a table or grid row",
         [](Driver& d, const auto& a) { return d.row(a[0], a[1], false); }},
        {"swipe-delete", {{"N", K::Integer}, {"SECTION", K::Integer, true}}, "delete a table row by swipe",
         [](Driver& d, const auto& a) { return d.row(a[0], a[1], true); }},
        {"swipe", {{"left|right"}, {"HANDLE", K::Word, true}},
         "turn a paging scroll view or a carousel one page (the first one, or HANDLE)",
         [](Driver& d, const auto& a) { return d.swipe(a[0], a[1]); }},
        {"scroll", {{"HANDLE"}, {"X", K::Number}, {"Y", K::Number}},
         "set a scroll view's content offset as a drag would",
         [](Driver& d, const auto& a) { return d.scroll(a[0], a[1], a[2]); }},
        {"pick", {{"HANDLE"}, {"COMPONENT", K::Integer}, {"ROW", K::Integer}}, "choose a row in a picker view",
         [](Driver& d, const auto& a) { return d.pick(a[0], a[1], a[2]); }},
        {"choose", {{"FILE", K::Rest}}, "answer a showing image picker with a picture file",
         [](Driver& d, const auto& a) { return d.choose(a[0]); }},
        {"touch", {}, "touch the screen's background (ends editing)",
         [](Driver& d, const auto&) { return d.touch(); }},
        {"pull", {}, "pull the list down", [](Driver& d, const auto&) { return d.pull(false); }},
        {"more", {}, "drag the list to its end (loads more)", [](Driver& d, const auto&) { return d.pull(true); }},
        {"back", {}, "go back", [](Driver& d, const auto&) { return d.back(); }},
        {"tab", {{"N"}}, "choose a tab: its number from 0, or its title",
         [](Driver& d, const auto& a) { return d.tab(a[0]); }},
        {"alert", {{"BUTTON"}, {"TEXT", K::Rest, true}}, "answer the alert (TEXT goes into its text field)",
         [](Driver& d, const auto& a) { return d.alert(a[0], a[1]); }},
        {"wait", {{"SECONDS", K::Number}}, "let time pass; then, as after every command, requests under way finish",
         [](Driver& d, const auto& a) { return d.wait(a[0]); }},
        {"open", {{"URL"}}, "open a link in the application (the payment return)",
         [](Driver& d, const auto& a) { return d.open(a[0]); }},
        {"network", {{"wifi|wwan|none"}}, "set the reachability state",
         [](Driver& d, const auto& a) { return d.network(a[0]); }},
        {"nowait", {{"COMMAND", K::Rest}}, "run COMMAND without waiting for requests under way",
         [](Driver& d, const auto& a) {
             // The rest of the line is run again as a full command, split anew, so "nowait nowait
             // tap x" also works; the lowered settling stays until execute settles.
             d.settling_ = Settling::NoNetwork;
             return d.run(a[0]);
         }},
        {"show", {}, "show the screen again", [](Driver&, const auto&) { return std::string(); }},
        {"help", {{"COMMAND", K::Word, true}}, "list the commands, or show how one is used",
         [](Driver& d, const auto& a) { return d.help(a[0]); }},
        {"quit", {}, "leave",
         [](Driver& d, const auto&) {
             // execute sees this flag and skips settling; runScript stops reading lines.
             d.quit_ = true;
             return std::string();
         }},
    };
    return table;
}

// A linear, exact, case-sensitive search over the table; nullptr when no command has the name.
const Command* Driver::command(std::string_view name) {
    for (const auto& c : commands()) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

std::string Driver::helpText() {
    std::size_t width = 0;
    // Every usage is padded to the longest one plus two spaces, so the help texts line up in one
    // column.
    for (const auto& c : commands()) width = std::max(width, c.usage().size());
    std::string out;
    for (const auto& c : commands()) {
        const std::string usage = c.usage();
        out += usage + std::string(width + 2 - usage.size(), ' ') + c.help + "\n";
    }
    for (const char* line : kNotes) out += std::string(line) + "\n";
    // Drops the last newline; kNotes is never empty, so there always is one.
    out.pop_back();
    return out;
}

std::string Driver::commandList() {
    std::string out;
    // A Markdown bullet list for the README; unlike helpText it keeps its trailing newline and
    // puts a blank line before the notes.
    for (const auto& c : commands()) out += "- `" + c.usage() + "` — " + c.help + "\n";
    out += "\n";
    for (const char* line : kNotes) out += std::string(line) + "\n";
    return out;
}

std::string Driver::help(const std::string& name) {
    if (name.empty()) return helpText();
    const Command* c = command(name);
    if (!c) return error("there is no command '" + name + "'; help lists them");
    return "usage: " + c->usage() + "\n" + c->help;
}

std::string Driver::run(std::string_view line) {
    const Words words = split(line);
    if (words.tokens.empty()) return {};
    const std::string& verb = words.tokens.front().text;
    const Command* command = Driver::command(verb);
    if (!command) {
        // A line that is one unclosed quoted word reports the quote instead of an unknown command.
        if (words.unclosed && words.tokens.size() == 1) return error("a quote is not closed");
        return error("unknown command '" + verb + "'; help lists the commands");
    }
    std::vector<std::string> args;
    if (auto wrong = readArguments(*command, words, line, args); !wrong.empty()) return wrong;
    // The screen is refreshed only once the arguments fit, so each step finds handles against the
    // current screen.
    screen_.refresh();
    return command->run(*this, args);
}

std::string Driver::echo(std::string_view line) {
    const Words words = split(line);
    const auto& tokens = words.tokens;
    // A leading nowait is echoed as typed and the rest echoed on its own, so masking still applies
    // after it.
    if (!words.unclosed && tokens.size() > 1 && !tokens[0].quoted && tokens[0].text == kNowait) {
        return std::string(line.substr(0, tokens[1].start)) + echo(restOf(words, line, 1));
    }
    // Only `type` and `alert` lines with a third word can carry text to hide; anything else is
    // echoed unchanged.
    if (words.unclosed || tokens.size() < 3) return std::string(line);
    const std::string& verb = tokens[0].text;
    if (verb != "type" && verb != "alert") return std::string(line);
    bool secure = true;  // when the screen cannot be read, the text is not shown either
    try {
        screen_.refresh();
        std::shared_ptr<TextField> field;
        if (verb == "type") {
            const Element* e = screen_.find(tokens[1].text);
            field = e ? std::dynamic_pointer_cast<TextField>(e->view) : nullptr;
        } else if (auto alert = screen_.alert(); alert && !alert->textFields().empty()) {
            field = alert->textFields().front();
        }
        // A field that cannot be found counts as not secure and the text is shown; only an
        // exception while reading the screen keeps the text hidden.
        secure = field && field->secureTextEntry;
    } catch (const std::exception&) {
    }
    if (!secure) return std::string(line);
    // One dot per code point of the text: `type pw "héllo"` echoes as `type pw •••••`.
    const std::size_t length = codePoints(restOf(words, line, 2)).size();
    std::string out(line.substr(0, tokens[2].start));
    for (std::size_t i = 0; i < length; ++i) out += "•";
    return out;
}

const Element* Driver::element(const std::string& handle, std::string& message) {
    if (handle.empty()) {
        message = error("a handle is missing");
        return nullptr;
    }
    const Element* e = screen_.find(handle);
    if (!e) {
        message = error("nothing called '" + handle + "' on the screen");
    } else if (e->inert) {
        message = error(kAnswerAlert);
        return nullptr;
    }
    return e;
}

// A handle that names the wrong kind of control sets the message and returns nullptr, as a missing
// one does.
template <class T>
std::shared_ptr<T> Driver::elementAs(const std::string& handle, const char* kind, std::string& message) {
    const Element* e = element(handle, message);
    if (!e) return nullptr;
    auto view = std::dynamic_pointer_cast<T>(e->view);
    if (!view) message = error("'" + handle + "' is not " + kind);
    return view;
}

std::string Driver::tapRefusal(const View& view, const std::string& handle) {
    // Empty when the touch would reach the view; otherwise an error naming the handle and the
    // reason.
    const std::string why = touchRefusal(view);
    return why.empty() ? why : error("the tap does not reach '" + handle + "': " + why);
}

std::string Driver::tap(const std::string& handle) {
    std::string message;
    const Element* e = element(handle, message);
    if (!e) return message;
    // An element with its own action runs it directly, without the touch checks the view path
    // below makes.
    if (e->activate) {
        e->activate();
        return {};
    }
    if (!e->view) return error("'" + handle + "' cannot be tapped");
    if (auto refused = tapRefusal(*e->view, handle); !refused.empty()) return refused;
    if (!e->view->handleTap()) return error("nothing responds to a tap on '" + handle + "'");
    return {};
}

std::string Driver::type(const std::string& handle, const std::string& text) {
    std::string message;
    auto field = elementAs<TextField>(handle, "a text field", message);
    if (!field) return message;
    if (auto refused = tapRefusal(*field, handle); !refused.empty()) return refused;
    // The field is tapped first, as a finger would before typing; the tap's own result is not
    // checked, only whether typeText took the keyboard.
    field->handleTap();
    if (!field->typeText(text)) return error("'" + handle + "' does not take the keyboard");
    return {};
}

std::string Driver::flip(const std::string& handle, const std::string& state) {
    std::string message;
    auto sw = elementAs<Switch>(handle, "a switch", message);
    if (!sw) return message;
    // A switch already in the asked state is reported without the "error: " prefix, so it is not
    // counted as a failure, and no tap is made.
    if (sw->isOn() == (state == "on")) return "'" + handle + "' is already " + state;
    if (auto refused = tapRefusal(*sw, handle); !refused.empty()) return refused;
    sw->handleTap();
    return {};
}

std::string Driver::row(const std::string& rowText, const std::string& sectionText, bool remove) {
    // A showing alert blocks the list before the numbers are even checked.
    if (screen_.alert()) return error(kAnswerAlert);
    const auto r = toInt(rowText);
    // A missing SECTION means section 0.
    const auto s = sectionText.empty() ? std::optional(0) : toInt(sectionText);
    if (!r || !s) return usageError(remove ? "swipe-delete" : "row", "N and SECTION are whole numbers");
    const IndexPath path{*s, *r};
    const std::string name = "row " + std::to_string(*r) + " of section " + std::to_string(*s);
    auto list = screen_.first<ScrollView>([](ScrollView& v) {
        return dynamic_cast<TableView*>(&v) != nullptr || dynamic_cast<CollectionView*>(&v) != nullptr;
    });
    if (!list) return error("there is no list on the screen");
    if (!isReachable(*list)) return error("the list takes no touches");
    auto table = std::dynamic_pointer_cast<TableView>(list);
    auto grid = std::dynamic_pointer_cast<CollectionView>(list);
    if (remove && !table) return error("a grid has no swipe deletion");
    // The finger lands on the row's cell: it must be on show and not under another view.
    const bool there = table ? table->revealRow(path) : grid->revealItem(path);
    if (!there) return error("there is no " + name);
    std::shared_ptr<View> cell = table ? std::shared_ptr<View>(table->cellForRowAtIndexPath(path))
                                       : std::shared_ptr<View>(grid->cellForItemAtIndexPath(path));
    // A missing cell or one the touch cannot reach refuses the row, naming it as "row R of section
    // S".
    if (auto why = cell ? touchRefusal(*cell) : "it has no cell"; !why.empty()) {
        return error("the tap does not reach " + name + ": " + why);
    }
    if (grid) return grid->userSelectItem(path) ? "" : error("there is no " + name);
    if (!remove) return table->userSelectRow(path) ? "" : error("selection is off in the list");
    auto title = table->swipeToDelete(path);
    // Deletion answers with the title of the button pressed, not with an error, so it counts as a
    // success.
    return title ? "pressed " + quote(*title) : error(name + " offers no deletion");
}

std::string Driver::swipe(const std::string& direction, const std::string& handle) {
    // Swiping left moves forward one page (+1) and right moves back (-1).
    const int step = direction == "left" ? 1 : -1;
    std::shared_ptr<View> target;
    if (!handle.empty()) {
        std::string message;
        const Element* e = element(handle, message);
        if (!e) return message;
        target = e->view;
    } else {
        // Without a handle the first paging scroll view or carousel on the screen is used, and an
        // alert blocks the swipe.
        if (screen_.alert()) return error(kAnswerAlert);
        target = screen_.first<View>([](View& v) {
            auto* scroll = dynamic_cast<ScrollView*>(&v);
            return (scroll && scroll->pagingEnabled) || dynamic_cast<ImageCarousel*>(&v) != nullptr;
        });
        if (!target) return error("there is nothing to swipe on the screen");
    }
    // With a handle the element may have no view, so the null check comes before the reachability
    // check.
    if (!target || !isReachable(*target)) return error("that takes no swipe");
    // A carousel is tried before the scroll-view path, so it needs no paging flag.
    if (auto carousel = std::dynamic_pointer_cast<ImageCarousel>(target)) {
        return carousel->swipe(step) ? "" : error("the carousel has nothing to turn to");
    }
    auto scroll = std::dynamic_pointer_cast<ScrollView>(target);
    if (!scroll || !scroll->pagingEnabled) return error("that is not a paging scroll view");
    // Reaching the last page is reported without the error prefix and does not count as a failure.
    return scroll->swipePage(step) ? "" : "there is no page further " + std::string(step > 0 ? "right" : "left");
}

std::string Driver::scroll(const std::string& handle, const std::string& x, const std::string& y) {
    const auto px = toDouble(x);
    const auto py = toDouble(y);
    if (!px || !py) return usageError("scroll", "X and Y are numbers");
    std::string message;
    auto view = elementAs<ScrollView>(handle, "a scroll view", message);
    if (!view) return message;
    if (!isReachable(*view)) return error("'" + handle + "' takes no touches");
    view->drag({*px, *py});
    return {};
}

std::string Driver::pick(const std::string& handle, const std::string& component, const std::string& row) {
    const auto c = toInt(component);
    const auto r = toInt(row);
    if (!c || !r) return usageError("pick", "COMPONENT and ROW are whole numbers");
    std::string message;
    auto picker = elementAs<PickerView>(handle, "a picker", message);
    if (!picker) return message;
    if (!isReachable(*picker)) return error("'" + handle + "' takes no touches");
    // The picker takes the row first and the component second, the reverse of the command's order.
    return picker->userSelectRow(*r, *c) ? "" : error("the picker has no row " + row + " in component " + component);
}

std::string Driver::choose(const std::string& file) {
    auto picker = screen_.imagePicker();
    // An alert over the picker hides it from this command.
    if (!picker || screen_.alert()) return error("no image picker is showing");
    if (file.empty()) return usageError("choose", "missing FILE");
    return picker->choose(file) ? "" : error("there is no file " + file);
}

std::string Driver::touch() {
    if (screen_.alert()) return error(kAnswerAlert);
    auto vc = screen_.visibleScreen();
    if (!vc) return error("there is no screen");
    // The touch lands on the visible screen's root view, which is where editing ends.
    vc->view()->touchesBegan();
    return {};
}

std::string Driver::pull(bool more) {
    if (screen_.alert()) return error(kAnswerAlert);
    // A scroll view with the matching refresh footer (more) or header (pull) is preferred; failing
    // that, the first scroll view on the screen.
    auto list = screen_.first<ScrollView>(
        [more](ScrollView& v) { return more ? v.refreshFooter() != nullptr : v.refreshHeader() != nullptr; });
    if (!list) list = screen_.first<ScrollView>();
    if (!list) return error("there is no list on the screen");
    if (!isReachable(*list)) return error("the list takes no touches");
    if (more) {
        // Dragging to the largest content offset brings the list's end into view.
        list->drag(list->maxContentOffset());
    } else {
        list->pullDown();
    }
    return {};
}

std::string Driver::back() {
    if (screen_.alert()) return error(kAnswerAlert);
    auto nav = screen_.navigation();
    if (!nav || nav->navigationBar.hidden || !nav->showsBackButton()) return error("there is no back button");
    nav->popViewController(true);
    return {};
}

std::string Driver::tab(const std::string& which) {
    if (screen_.alert()) return error(kAnswerAlert);
    auto tabs = screen_.tabs();
    if (!tabs || !tabs->isTabBarVisible()) return error("there is no tab bar");
    if (which.empty()) return usageError("tab", "missing N");
    const auto& controllers = tabs->viewControllers();
    auto index = toInt(which);
    // A number is read as an index first, so a tab titled "1" cannot be chosen by its title; the
    // titles are only searched when the word is not a number.
    for (int i = 0; !index && i < static_cast<int>(controllers.size()); ++i) {
        if (tabs->itemForTab(i).title == which) index = i;
    }
    if (!index || *index < 0 || *index >= static_cast<int>(controllers.size()))
        return error("there is no tab " + which);
    tabs->setSelectedIndex(*index);
    return {};
}

std::string Driver::alert(const std::string& button, const std::string& text) {
    auto alert = screen_.alert();
    if (!alert) return error("no alert is showing");
    // The text goes into the alert's first text field before the button is pressed.
    if (!text.empty()) {
        if (alert->textFields().empty()) return error("the alert has no text field");
        auto field = alert->textFields().front();
        field->becomeFirstResponder();
        field->typeText(text);
    }
    return alert->answer(button) ? "" : error("the alert has no button '" + button + "'");
}

std::string Driver::wait(const std::string& seconds) {
    const auto s = toDouble(seconds);
    if (!s || *s < 0) return usageError("wait", "SECONDS is a number from 0 on");
    // Moves the main loop's clock forward; execute then settles as after any other command, so
    // requests under way still finish.
    RunLoop::main().advance(*s);
    return {};
}

std::string Driver::open(const std::string& url) {
    // A link starts with its scheme: a letter, then letters, digits, + - or ., then a colon.
    const auto colon = url.find(':');
    const bool link = colon != std::string::npos && colon > 0 && std::isalpha(static_cast<unsigned char>(url[0])) &&
                      std::all_of(url.begin(), url.begin() + static_cast<std::ptrdiff_t>(colon), [](char c) {
                          return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
                      });
    if (!link) return usageError("open", "'" + url + "' is not a link (scheme:...)");
    if (!Application::shared().openURL(url)) return error("the application does not open " + url);
    return {};
}

std::string Driver::network(const std::string& state) {
    using net::ReachabilityStatus;
    ReachabilityStatus status;
    if (state == "wifi") {
        status = ReachabilityStatus::ReachableViaWiFi;
    } else if (state == "wwan") {
        status = ReachabilityStatus::ReachableViaWWAN;
    } else if (state == "none") {
        status = ReachabilityStatus::NotReachable;
    } else {
        return usageError("network", "'" + state + "' is not one of wifi|wwan|none");
    }
    // Pins the status by hand, which stops the shared monitor from watching the machine until
    // useMachineState.
    net::Reachability::shared().setStatus(status);
    return {};
}

// Any line of the answer may carry the prefix, so an error appended after a result still counts.
bool isFailure(std::string_view answer) {
    return answer.starts_with("error: ") || answer.find("\nerror: ") != std::string_view::npos;
}

namespace {

// Collects the debug log's lines while it lives; they still reach the sink that was set before.
class LogTap {
public:
    LogTap() {
        // The new sink stores each line under the lock and then passes it on to the sink that was
        // set before, if there was one.
        previous_ = setLogSink([this](const std::string& line) {
            {
                std::lock_guard lock(mutex_);
                lines_.push_back(line);
            }
            if (previous_) previous_(line);
        });
    }
    // Puts the previous sink back, so the tap must be destroyed before the sink it replaced
    // changes again.
    ~LogTap() { setLogSink(std::move(previous_)); }
    LogTap(const LogTap&) = delete;
    LogTap& operator=(const LogTap&) = delete;

    std::vector<std::string> lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }

private:
    LogSink previous_;
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

// At most this many of the last log lines are shown, each cut to this many bytes.
constexpr std::size_t kShownLogLines = 3;
constexpr std::size_t kShownLogLength = 240;

std::string shortened(const std::string& line) {
    if (line.size() <= kShownLogLength) return line;
    std::size_t cut = kShownLogLength;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
    return line.substr(0, cut) + "…";
}

// What the debug log said during a command that left the screen as it was.
std::string logNote(const std::vector<std::string>& lines) {
    std::string out = "nothing changed on the screen; the debug log says:\n";
    // With 5 lines logged, first is 2: the note says "(2 earlier lines in the debug log)" and
    // shows the last 3.
    const std::size_t first = lines.size() > kShownLogLines ? lines.size() - kShownLogLines : 0;
    if (first > 0) out += "  (" + std::to_string(first) + " earlier lines in the debug log)\n";
    for (std::size_t i = first; i < lines.size(); ++i) out += "  " + visible(shortened(lines[i])) + "\n";
    return out;
}

// The screen's text; a fault while laying it out (a data source throwing) is shown, not thrown.
std::string shownScreen(Driver& driver) {
    try {
        // A render fault becomes one error line ending in a newline, so the screen separator still
        // starts its own line.
        return driver.screen().render();
    } catch (const std::exception& e) {
        return error(e.what()) + "\n";
    }
}

// Commands after which an unchanged screen says nothing: they are not meant to change it.
bool looksOnly(std::string_view line) {
    // Any leading nowait is removed first, so "nowait show" counts as looking only too.
    const Words words = split(withoutNowait(split(line), line));
    if (words.tokens.empty()) return true;
    const std::string& verb = words.tokens.front().text;
    return verb == "show" || verb == "help" || verb == "quit";
}

}  // namespace

ScriptSummary runScript(std::istream& in, std::ostream& out, Driver& driver) {
    ScriptSummary summary;
    // The screen is printed once before any command, and each later screen is compared with the
    // one before it.
    std::string screen = shownScreen(driver);
    out << "----\n" << visible(screen, true) << std::flush;
    std::string line;
    while (!driver.quitRequested() && std::getline(in, line)) {
        // Blank lines and lines starting with # are skipped and not counted as commands.
        const auto start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos || line[start] == '#') continue;
        // Spaces, tabs and carriage returns are trimmed at both ends, so Windows line endings do
        // not reach the parser.
        line = line.substr(start, line.find_last_not_of(" \t\r") - start + 1);
        // Echoing comes before execute so that echo checks the field the command is about to type
        // into.
        out << "> " << visible(driver.echo(line)) << "\n";
        std::string result;
        std::vector<std::string> logged;
        {
            // The tap lives only around execute, so only what this command logged is kept.
            LogTap tap;
            result = driver.execute(line);
            logged = tap.lines();
        }
        ++summary.commands;
        if (isFailure(result)) ++summary.failed;
        if (!result.empty()) out << visible(result, true) << "\n";
        // After quit neither the screen nor a separator is printed.
        if (driver.quitRequested()) break;
        std::string after = shownScreen(driver);
        // The log is shown only when the screen stayed the same, something was logged, the command
        // did not fail, and it was not one meant only to look.
        if (after == screen && !logged.empty() && !isFailure(result) && !looksOnly(line)) out << logNote(logged);
        screen = std::move(after);
        out << "----\n" << visible(screen, true) << std::flush;
    }
    return summary;
}

// Runs the script with a Driver built by its default constructor; the summary counts the commands
// run and those that failed.
ScriptSummary runScript(std::istream& in, std::ostream& out) {
    Driver driver;
    return runScript(in, out, driver);
}

}  // namespace kit::sim
