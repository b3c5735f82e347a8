#pragma once
// The screen as a web page: a small HTTP server on the loopback address (127.0.0.1, nothing else)
// serving one page that draws the top screen at phone size (kit/web/Drawing.h), turns clicks, drags
// and typing into touches (kit/web/Touches.h) and has a command line under the phone that takes the
// terminal driver's commands.
//
// The page and the server speak JSON:
//   GET  /                     the page (its script and style sheet are /page.js and /page.css)
//   GET  /screen?since=V       the screen once its version differs from V (at once when it
//                              already does; else when it changes, or after the long-poll time with
//                              the same version): {"version": N, "screen": {shapes, editing, title,
//                              text}}; `text` is the terminal's rendering of the same screen
//   POST /click   {"x", "y"}   a tap at that point (in points of the 375 × 667 screen)
//   POST /drag    {"x0", "y0", "x1", "y1"}
//   POST /type    {"text"}     the new text of the field being edited
//   POST /return  {}           the return key
//   POST /command {"line"}     one driver command
//   GET  /image/NAME           a picture the project ships (see imageSource)
// Each POST answers {"answer": "...", "echo": "...", "version": N, "screen": {...}} with the screen
// as the action left it.
//
// Threads: the server (kit/web/HttpServer.h, on libmicrohttpd) answers on a thread of its own and
// never touches a view, and never waits: whatever needs the screen is handed to the main run loop
// (RunLoop::post), which answers when it is done. Actions run there one at a time, in the order they
// came. A page waiting for a change holds no thread: its request is parked and answered from the
// main loop as soon as a drawing differs from the one it has. The screen is drawn again only when
// something may have changed it: after the main loop ran tasks or timers (RunLoop::setAfterWork: an
// answer arrived, a timer fired, an animation moved) and after each action, so an idle screen costs
// nothing, and changes made while an action is still under way reach the page as they happen.
//
// Safety: the server listens on 127.0.0.1 only and answers only requests addressed to it by that
// address or as localhost (the Host header), so another site cannot reach it through a name that
// resolves to the loopback address. Each run makes a secret token; the address mivo prints carries
// it (?token=…). The page takes it out of its address and history entry, keeps it for its tab
// (sessionStorage, which is per origin, port included) and sends it with every request it makes
// (Authorization: Bearer …; a picture's address carries ?token=…). No cookie carries it: cookies
// are shared by every port of a host. A request without the token is refused (403) before its body
// is read and its connection closed, so another user of the machine who finds the port sees and
// does nothing; only the page's own files (/, /page.js, /page.css), which hold nothing of the
// screen, are given without it, so a reloaded tab starts again: asked for with GET or HEAD and no
// body, one a connection (the answer closes it). So a connection that has not shown the token lives
// no longer than the server's head time and one answer, whatever it sends. Actions must come as
// JSON from the page's own origin (a browser sends another site's request with its Origin, or asks
// first, which is refused). The page runs only its own script (Content-Security-Policy) and puts
// every text in as text.
#include "kit/sim/Driver.h"
#include "kit/sim/Screen.h"
#include "kit/web/HttpServer.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

namespace kit::web {

class WebScreen {
public:
    explicit WebScreen(sim::Driver& driver, sim::Screen::WindowSource window = &ui::Window::keyWindow);
    ~WebScreen();
    WebScreen(const WebScreen&) = delete;
    WebScreen& operator=(const WebScreen&) = delete;

    // Listens on 127.0.0.1:`port` (0: a free port the system picks) and has the screen drawn on the
    // main loop; from then on the main loop draws it again after its work (RunLoop::setAfterWork).
    // False, with the reason in `error`, when it cannot.
    // `limits` bound what the server's connections may hold (kit/web/HttpServer.h).
    bool start(int port, std::string& error, ServerLimits limits = {});
    // Stops answering; requests waiting for the main loop are answered 503. Also on destruction.
    void stop();
    int port() const;
    // "http://127.0.0.1:PORT/?token=TOKEN": the address that opens the page.
    std::string address() const;
    // This run's token, and the Authorization header's value that carries it ("Bearer TOKEN").
    const std::string& token() const;
    std::string authorization() const;

    // How long GET /screen waits for a change before it answers with the same version (25 s).
    void setLongPollTimeout(std::chrono::milliseconds timeout);
    // Runs on the main loop after a `quit` from the page's command line.
    void setOnQuit(std::function<void()> onQuit);

    // On the main loop: draws the screen now and answers the pages waiting for a change when the
    // drawing differs from the last one.
    void refresh();
    // How many times the screen was drawn, and how many drawings differed from the one before.
    std::uint64_t drawings() const;
    std::uint64_t version() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

// `mivo --web [PORT]`: serves the key window on 127.0.0.1:`port`, writes the address to `out`, and
// runs the main loop until a `quit` from the page. Returns the exit status (2 when it cannot listen,
// after saying why on `err`).
int serve(sim::Driver& driver, int port, std::ostream& out, std::ostream& err);

// The page's files.
extern const char* const kPageHtml;
extern const char* const kPageScript;
extern const char* const kPageStyle;

}  // namespace kit::web
