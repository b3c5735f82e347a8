/*
 * Feeds the inherited paged list with dividend records. Each page is fetched for openid, and the
 * header and footer actions reload page 1 or append the next page.
 */
#include "centre/SharebonusViewController.h"

void SharebonusViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    title = "分红列表";
    getTableView(
        77,
        [weak = kit::ui::weakFrom(this)](int page, NetworkTool::Callback done, NetworkTool::Failure failed) {
            // The screen may be gone by the time a page is asked for; then no request is sent.
            auto self = weak.lock();
            if (!self) return;
            NetworkTool::getgqfhlogWithOpenid(self->openid, page, std::move(done), std::move(failed));
        },
        {.takes = [](const kit::Json& answer) { return kit::intValue(kit::member(answer, "status")) == 1; }});
}

void SharebonusViewController::getDateheader() {
    if (pages) pages->load(false);
}

void SharebonusViewController::getDatefooter() {
    if (pages) pages->load(true);
}
