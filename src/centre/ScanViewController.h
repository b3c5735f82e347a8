#pragma once
// An empty screen that nothing opens.
#include "kit/ui/ViewController.h"

class ScanViewController : public kit::ui::ViewController {};
