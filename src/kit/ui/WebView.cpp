/*
 * Stands in for page loading: loadRequest() records the address and posts a task that reports the
 * start and then the finish to the delegate.
 */
#include "kit/ui/WebView.h"

#include "kit/foundation/RunLoop.h"

namespace kit::ui {

void WebView::loadRequest(const std::string& address) {
    address_ = address;
    loading_ = true;
    // Each load gets a number; a later call raises loads_, so an older pending task finds a
    // mismatch and does nothing.
    const unsigned load = ++loads_;
    // The view is held weakly, so the pending task does not keep it alive.
    std::weak_ptr<View> weak = shared_from_this();
    RunLoop::main().post([weak, load] {
        auto self = std::static_pointer_cast<WebView>(weak.lock());
        if (!self || self->loads_ != load) return;  // gone, or a newer load replaced this one
        auto d = self->delegate.lock();
        if (d) d->webViewDidStartLoad(*self);
        self->loading_ = false;
        if (d) d->webViewDidFinishLoad(*self);
    });
}

}  // namespace kit::ui
