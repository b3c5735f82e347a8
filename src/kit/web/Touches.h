#pragma once
// A person's mouse and keyboard on the drawn screen (kit/web/Drawing.h), acting through the same
// touch rules as the terminal driver:
//  - a click is a tap at that point: the touch goes to the last drawn view under the point that
//    takes touches (shown, alpha above 0.01, userInteractionEnabled) — or to the navigation bar, the
//    tab bar or the alert drawn over it — and from there up the tree to the first view that
//    answers a tap: a control (as the driver's `tap`: an enabled one gets its tap, a disabled one
//    refuses it), a carousel, a view with tap recognisers (they get the point itself, so their
//    delegates may refuse it by location), a table row or grid item (as `row`); a touch nothing
//    answers is a touch on the background (as `touch`). While an alert shows only the alert takes
//    touches;
//  - a drag turns a carousel or a paging scroll view one page (as `swipe`), pulls a list with a
//    refresh header down when it goes past the top (as `pull`), else moves the content with the
//    finger (as `scroll`; dragged to the end it loads more, as `more`);
//  - typing replaces the text of the field being edited, through its delegate (as `type`); the
//    return key is the field's return key.
// Each action then runs what it made ready (posted tasks, due timers: Driver::settle with
// Settling::Ready) and returns: it waits neither for the requests it started nor for animations to
// end. The host's run loop goes on running, so their answers and completions come later, and the
// person may act meanwhile (go back while a page loads). It answers as the driver's command would be
// written ("tap phoneLoginBtn", "row 2 0", "swipe left", "touch"), or a text starting with "error: "
// when nothing could be done, or a note.
#include "kit/sim/Screen.h"
#include "kit/ui/Geometry.h"
#include "kit/ui/Window.h"

#include <string>

namespace kit::web {

class Touches {
public:
    explicit Touches(sim::Screen::WindowSource window = &ui::Window::keyWindow);

    std::string click(ui::Point point);
    std::string drag(ui::Point from, ui::Point to);
    std::string type(const std::string& text);
    std::string pressReturn();

private:
    std::string clickNow(ui::Point point);
    std::string dragNow(ui::Point from, ui::Point to);
    // The handle the terminal screen gives `view` ("phoneLoginBtn", "\"立即体验\"", "#3", with @S.R
    // inside a row), or "" when the screen does not list it.
    std::string handleOf(const ui::View& view);

    sim::Screen::WindowSource window_;
};

}  // namespace kit::web
