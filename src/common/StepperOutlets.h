#pragma once
// The outlets of a quantity stepper, which the tillage, fruit and health goods pages share: step
// buttons (black titles; the tag tells them apart) and the number field between them, centred and
// closed to typing, so the count shown is always the count the stepper set.
#include "kit/ui/Button.h"
#include "kit/ui/TextField.h"

#include <functional>
#include <memory>

// A step button `title` with `tag`, added to `parent` under `outletName`; a tap sends the tag to `click`.
std::shared_ptr<kit::ui::Button> addStepButton(kit::ui::View& parent, const char* outletName, const char* title, int tag,
                                               const std::function<void(int)>& click);
// The number field "numberTF", added to `parent`.
std::shared_ptr<kit::ui::TextField> addNumberField(kit::ui::View& parent);
