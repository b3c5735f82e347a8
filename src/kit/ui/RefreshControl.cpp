/*
 * Each control marks itself refreshing, then posts its action to the main run loop, so the action
 * runs after this call returns.
 */
#include "kit/ui/RefreshControl.h"

#include "kit/foundation/RunLoop.h"

namespace kit::ui {

void RefreshHeader::beginRefreshing() {
    if (refreshing_) return;
    refreshing_ = true;
    if (action_) RunLoop::main().post(action_);
}

void RefreshFooter::beginRefreshing() {
    if (refreshing_ || hidden || noMoreData_) return;
    refreshing_ = true;
    if (action_) RunLoop::main().post(action_);
}

}  // namespace kit::ui
