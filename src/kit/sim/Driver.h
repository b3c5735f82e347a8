#pragma once
// The terminal driver: runs the commands a person (or a script) types against the key window and
// lets the run loop settle after each one.
//
//   tap HANDLE              tap a control (outlet name, visible text or #N; HANDLE@S.R in rows)
//   type HANDLE TEXT        tap a field, then replace its text through its delegate
//   switch HANDLE on|off    flip a switch
//   row N [SECTION]         tap row N of the first table or grid on screen
//   swipe-delete N [SEC]    swipe a row and press its delete button
//   swipe left|right [H]    page a paging scroll view or a carousel (the first one, or H)
//   scroll H X Y            drag a scroll view to the content offset (X, Y)
//   pick H COMPONENT ROW    turn a picker
//   choose FILE             answer the image picker with a picture file
//   touch                   touch the screen's background
//   pull | more             pull the first list down, or drag it to its end
//   back | tab N            the back button; tab N (from 0, or the tab's title)
//   alert BUTTON [TEXT]     answer the alert (TEXT goes into its first text field)
//   wait SECONDS            let time pass (a manual clock moves; the real one is waited for)
//   open URL                open a link in the application
//   network wifi|wwan|none  set the reachability state
//   show | help | quit
//
// A handle or text may be written in double quotes when it holds spaces. Indexes count from 0.
// Settling: the run loop runs until idle (waiting for requests under way), then, while
// animations are still to complete, their time is let pass.
#include "kit/sim/Screen.h"

#include <iosfwd>
#include <string>
#include <string_view>

namespace kit::sim {

class Driver {
public:
    explicit Driver(Screen::WindowSource window = &ui::Window::keyWindow);

    // Runs one command and settles; returns what there is to say: "" after a plain success, a
    // note, or a text starting with "error: ".
    std::string execute(std::string_view command);
    bool quitRequested() const { return quit_; }
    Screen& screen() { return screen_; }
    // Runs the loop until idle and lets the pending animations finish.
    static void settle();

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
    std::string network(const std::string& state);
    // The element `handle` names, or an error text in `error`.
    const Element* element(const std::string& handle, std::string& error);
    // The same when it is a T, else null with "'HANDLE' is not KIND" in `error`.
    template <class T>
    std::shared_ptr<T> elementAs(const std::string& handle, const char* kind, std::string& error);
    // "" when a tap reaches `view`, else the error saying why not.
    static std::string tapRefusal(const ui::View& view, const std::string& handle);

    Screen screen_;
    bool quit_ = false;
};

// Reads commands from `in`, one a line (blank lines and lines starting with # are skipped), and
// prints the screen first and again after every command, each command echoed after "> " with its
// result under it. Stops at `quit` or the end of the input.
void runScript(std::istream& in, std::ostream& out, Driver& driver);
// The same with a driver of the key window.
void runScript(std::istream& in, std::ostream& out);

}  // namespace kit::sim
