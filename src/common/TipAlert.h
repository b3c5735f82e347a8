#pragma once
// The application's usual dialog: titled "提示", a message, the button "确定" and, for a
// question, "取消" (cancel style). The buttons only close it.
#include "kit/ui/ViewController.h"

#include <string>

void presentTipAlert(kit::ui::ViewController& presenter, const std::string& message, bool withCancel = false);
