#pragma once
// The tip alert ("提示", a message, one button "确定") whose button, once the alert has closed,
// runs `confirmed`.
#include "kit/ui/ViewController.h"

#include <functional>
#include <string>

void presentConfirmedTip(kit::ui::ViewController& presenter, const std::string& message, std::function<void()> confirmed);
