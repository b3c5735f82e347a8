#pragma once
// Presents `screen` over `presenter`, animated, and once it shows makes it the window's root: the
// screens that lay underneath are let go while the person sees no change. A login, a registration,
// a password reset and a logout each start a new screen stack this way, so that going round
// (log in, log out, log in ...) never piles up the old stacks with their timers. A null screen
// (one the registry could not make) presents nothing.
#include "kit/ui/ViewController.h"

#include <memory>

void presentAsRoot(kit::ui::ViewController& presenter, std::shared_ptr<kit::ui::ViewController> screen);
