#pragma once
// Navigation-stack edits of the order pages, always by the screen meant, never by position: a page
// takes the screen that opened it off the stack, or pops itself, only while that screen is on the
// stack; otherwise nothing changes.
#include "kit/ui/ViewController.h"

// Takes `screen` off the navigation stack that `from` stands on (the stack is replaced, animated,
// by a copy without it), when `screen` is on that stack.
void removeFromStack(kit::ui::ViewController& from, const kit::ui::ViewController* screen);

// Pops `screen` (a screen of the stack, or a child screen of one) and whatever lies above it, back
// to the screen below it, when it is on a stack above the root.
void popScreen(kit::ui::ViewController& screen);
