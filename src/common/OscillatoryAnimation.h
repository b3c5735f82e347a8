#pragma once
// A short bounce of a view: three scale steps, each starting where the last one ended.
//   type 0:     to 1.15 over 0.15 s, then to 0.92 over 0.15 s, then back to 1.0 over 0.1 s;
//   any other:  to 0.5 over 0.15 s, then to 1.15 over 0.15 s, then back to 1.0 over 0.1 s.
// Only the transform's scale changes (a rotation stays). Animations here have no frames: each step
// sets its scale when it starts, and the next starts when the step's time has passed on the run
// loop's clock. The view is held weakly: a view that goes away mid-bounce ends it.
#include "kit/ui/View.h"

#include <memory>

void showOscillatoryAnimationWithLayer(const std::shared_ptr<kit::ui::View>& layer, unsigned type);
