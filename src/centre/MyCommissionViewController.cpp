/*
 * Fills the commission list from the shared wallet record list. The loader asks for each page with
 * the opener's openid, the row filter drops rows that earn nothing, and page-1 answers pass to
 * headerAnswered for the total.
 */
#include "centre/MyCommissionViewController.h"

void MyCommissionViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    const auto weak = kit::ui::weakFrom(this);
    getTableView(
        60,
        [weak](int page, NetworkTool::Callback done, NetworkTool::Failure failed) {
            auto self = weak.lock();
            if (!self) return;
            NetworkTool::getcommissionWithOpenid(self->openid, page, "", std::move(done), std::move(failed));
        },
        {.keeps = [](const MyCommissionModel& row) { return !row.earnsNothing(); },
         .headerAnswer =
             [weak](const kit::Json& answer) {
                 if (auto self = weak.lock()) self->headerAnswered(answer);
             }});
}

void MyCommissionViewController::getWithHeadDate() {
    // Both actions do nothing until getTableView has made the pager.
    if (pages) pages->load(false);
}

void MyCommissionViewController::getWithFoodDate() {
    if (pages) pages->load(true);
}

void MyCommissionViewController::headerAnswered(const kit::Json& answer) {
    MyCommissionModel total;
    total.commissioncount = kit::member(kit::member(answer, "result"), "commissioncount");
    // A missing, null or structured total returns here, before the title or the button changes.
    if (!kit::isScalar(total.commissioncount)) return;
    commissioncount = "累计收益:" + kit::textOf(total.commissioncount) + "元";
    navigationItem.rightBarButtonItem = std::make_shared<kit::ui::BarButtonItem>(kit::ui::BarButtonItem{
        .title = commissioncount,
        .style = kit::ui::BarButtonItem::Style::Plain,
        .action = [weak = kit::ui::weakFrom(this)](kit::ui::BarButtonItem&) {
            if (auto self = weak.lock()) self->backBtn();
        }});
}
