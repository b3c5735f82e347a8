/*
 * Runs the bounce as a chain: each step starts an animation whose completion starts the next step.
 * Every step carries a copy of the three steps and only a weak handle to the view, so a view that
 * goes away stops the chain.
 */
#include "common/OscillatoryAnimation.h"

#include <array>
#include <cstddef>
#include <functional>
#include <utility>

using kit::ui::View;

namespace {

struct Step {
    double scale;
    double duration;
};

// Runs steps[index] and, when its time has passed, the steps after it.
void runStep(std::weak_ptr<View> weak, std::array<Step, 3> steps, std::size_t index) {
    if (index == steps.size()) return;
    auto view = weak.lock();
    if (!view) return;
    const Step step = steps[index];
    std::function<void()> next;
    // The last step gets no completion, so the chain stops after it.
    if (index + 1 < steps.size()) next = [weak, steps, index] { runStep(weak, steps, index + 1); };
    View::animate(step.duration, [&view, step] { view->transform.scale = step.scale; }, std::move(next));
}

}  // namespace

void showOscillatoryAnimationWithLayer(const std::shared_ptr<View>& layer, unsigned type) {
    if (!layer) return;
    const bool shrinkFirst = type != 0;
    runStep(layer,
            {Step{shrinkFirst ? 0.5 : 1.15, 0.15}, Step{shrinkFirst ? 1.15 : 0.92, 0.15}, Step{1.0, 0.1}}, 0);
}
