#pragma once
// The terminal driver: runs the commands a person (or a script) types against the key window and
// lets the run loop settle after each one. Its commands, their arguments and help lines are one
// table (Driver::commands()); `help`, the README's command list (`mivo --commands`) and the checks
// of a command's words all read it.
//
// A word may be written in double quotes when it holds spaces, with the escapes the screen writes
// (\" \\ \n \t \r \xHH \uHHHH), so a text copied from the screen names the same thing. Indexes
// count from 0. Settling: the run loop runs until idle (waiting for requests under way), then,
// while animations are still to complete, their time is let pass. A command written after
// `nowait` settles without waiting for requests under way: their answers are run by a later
// command (`wait` lets them all arrive), so a script can act while a request runs.
#include "kit/sim/Screen.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace kit::sim {

class Driver;

// How far the run loop is let run after an action.
enum class Settling {
    // Until idle, requests under way answered, then animations are let end (and anything that
    // arrives meanwhile runs): a plain command.
    Everything,
    // What is ready (posted tasks, due timers), then animations are let end, running whatever
    // arrives meanwhile; requests still under way are not waited for: a command after `nowait`.
    NoNetwork,
    // Only what is ready now: posted tasks and due timers (animation completions that are due
    // among them); nothing is waited for. For a host whose run loop goes on running, as the web
    // screen's does.
    Ready,
};

// One row of the command table.
struct Command {
    enum class Kind {
        Word,     // one word; "a|b|c" as the argument's name takes exactly one of those words
        Integer,  // one whole number
        Number,   // one finite number
        Rest,     // the rest of the line, spaces included (unquoted when it is one quoted word)
    };
    struct Argument {
        const char* name;  // as the usage line shows it
        Kind kind = Kind::Word;
        bool optional = false;  // shown as [NAME]; only trailing arguments are optional
    };
    using Run = std::function<std::string(Driver&, const std::vector<std::string>&)>;

    const char* name;
    std::vector<Argument> arguments;
    const char* help;
    Run run;  // gets one string per argument ("" for an optional one left out)

    // "swipe left|right [HANDLE]"
    std::string usage() const;
};

class Driver {
public:
    explicit Driver(Screen::WindowSource window = &ui::Window::keyWindow);

    // Runs one command and settles; returns what there is to say: "" after a plain success, a
    // note, or a text starting with "error: ". A command with the wrong words is not run: the
    // error names the command and is followed by its usage line.
    std::string execute(std::string_view command);
    // The command as a transcript may show it: the text typed into a secure field (or an alert's
    // secure field) masked as the field shows it.
    std::string echo(std::string_view command);
    bool quitRequested() const { return quit_; }
    Screen& screen() { return screen_; }
    // Lets the run loop run after an action, as far as `how` says.
    static void settle(Settling how = Settling::Everything);

    // The command table, in the order help lists it.
    static const std::vector<Command>& commands();
    // The row named `name`, or null.
    static const Command* command(std::string_view name);
    // What `help` prints: one command a line, usage then help, and how handles are written.
    static std::string helpText();
    // The same as the README's list (Markdown), as `mivo --commands` prints it.
    static std::string commandList();

private:
    std::string run(std::string_view command);
    std::string tap(const std::string& handle);
    std::string type(const std::string& handle, const std::string& text);
    std::string flip(const std::string& handle, const std::string& state);
    std::string row(const std::string& rowText, const std::string& sectionText, bool remove);
    std::string swipe(const std::string& direction, const std::string& handle);
    std::string scroll(const std::string& handle, const std::string& x, const std::string& y);
    std::string pick(const std::string& handle, const std::string& component, const std::string& row);
    std::string choose(const std::string& file);
    std::string touch();
    std::string pull(bool more);
    std::string back();
    std::string tab(const std::string& which);
    std::string alert(const std::string& button, const std::string& text);
    std::string wait(const std::string& seconds);
    std::string open(const std::string& url);
    std::string network(const std::string& state);
    std::string help(const std::string& name);
    // The element `handle` names, or an error text in `error`.
    const Element* element(const std::string& handle, std::string& error);
    // The same when it is a T, else null with "'HANDLE' is not KIND" in `error`.
    template <class T>
    std::shared_ptr<T> elementAs(const std::string& handle, const char* kind, std::string& error);
    // "" when a tap reaches `view`, else the error saying why not.
    static std::string tapRefusal(const ui::View& view, const std::string& handle);

    Screen screen_;
    bool quit_ = false;
    Settling settling_ = Settling::Everything;  // how the command being executed settles
};

// True when a driver's answer says the command failed.
bool isFailure(std::string_view answer);

struct ScriptSummary {
    int commands = 0;  // commands run
    int failed = 0;    // of those, the ones answered with an error
};

// Reads commands from `in`, one a line (blank lines and lines starting with # are skipped), and
// prints the screen first and again after every command, each command echoed after "> " (see
// Driver::echo) with its answer under it. When a command leaves the screen as it was and the
// application wrote to its debug log meanwhile (a request failed, a check refused), those lines
// are shown under the command, so the person sees why nothing happened. Nothing printed can act
// on the terminal (see visible()). Stops at `quit` or the end of the input.
ScriptSummary runScript(std::istream& in, std::ostream& out, Driver& driver);
// The same with a driver of the key window.
ScriptSummary runScript(std::istream& in, std::ostream& out);

}  // namespace kit::sim
