#pragma once
// The common base of the tab screens; it adds nothing to a plain screen.
#include "kit/ui/ViewController.h"

class BaseViewController : public kit::ui::ViewController {};
