#pragma once
// Builds a screen's outlets in code: a view of type T with its frame and outlet name (its handle on
// the terminal screen), added to `parent`.
#include "kit/ui/View.h"

#include <memory>

template <class T>
std::shared_ptr<T> addOutlet(kit::ui::View& parent, const char* outletName, const kit::ui::Rect& frame) {
    auto view = std::make_shared<T>(frame);
    view->outletName = outletName;
    parent.addSubview(view);
    return view;
}
