#pragma once
// Screens that a lower area must open but cannot name. The areas are layers (account, order, farm
// and mall, centre, app); a screen links only to those below it. The tab frame lives in the top
// area, yet the login, the registration and the web payment page's sign-in all present it: they ask
// this registry, which the application fills once at launch.
//
// A screen that was never registered is a programming error: the maker logs one line and returns
// nothing, and the caller leaves the screen as it is.
#include "kit/ui/ViewController.h"

#include <functional>
#include <memory>

namespace screens {

using Maker = std::function<std::shared_ptr<kit::ui::ViewController>()>;

struct Registry {
    Maker tabFrame;  // the four-tab frame shown once a user is logged in
};

// Replaces the whole registry (the application does this at launch; tests may too).
void install(Registry registry);

// A new tab frame, or nullptr (with a log line) when none was registered.
std::shared_ptr<kit::ui::ViewController> makeTabFrame();

}  // namespace screens
