#pragma once
// For the targets that show records in the screens' views: a manual clock (countdowns read the same
// "now" on every run), images that never load (the fetch fails on the next turn of the main run
// loop), and settle() to end each input with a clean run loop.
#include "kit/foundation/Clock.h"
#include "kit/foundation/RunLoop.h"
#include "kit/ui/ImageLoader.h"

#include <functional>
#include <memory>
#include <string>

namespace fuzz {

// Once, from LLVMFuzzerInitialize.
inline void setUpViews() {
    kit::RunLoop::main().setClock(std::make_shared<kit::ManualClock>());
    kit::ui::ImageLoader::shared().setFetch([](const std::string&, std::function<void(bool)> done) {
        kit::RunLoop::main().post([done = std::move(done)] { done(false); });
    });
}

// Runs what the views posted and what falls due within a second (animation ends, a countdown's
// first tick), then drops every task and timer left, so that no input leaves work to the next.
inline void settle() {
    auto& loop = kit::RunLoop::main();
    loop.runPending();
    loop.advance(1.0);
    loop.reset();
}

}  // namespace fuzz
