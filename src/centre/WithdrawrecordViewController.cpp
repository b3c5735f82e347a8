/*
 * Shows the withdrawal records as one unpaged list fetched for the opener's openid, passing the
 * fixed argument "1" and the page number; getDateheader reloads it.
 */
#include "centre/WithdrawrecordViewController.h"

void WithdrawrecordViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    title = "提现记录";
    getTableView(
        69,
        [weak = kit::ui::weakFrom(this)](int page, NetworkTool::Callback done, NetworkTool::Failure failed) {
            // The fetch holds the screen weakly; once the screen is gone the load is dropped and
            // neither callback runs.
            auto self = weak.lock();
            if (!self) return;
            NetworkTool::getWithdrawrecordWithOpenid(self->openid, "1", page, std::move(done), std::move(failed));
        },
        {.pages = false});
}

void WithdrawrecordViewController::getDateheader() {
    if (pages) pages->load(false);
}
