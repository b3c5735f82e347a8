#include "farm/FrientFruitTreeViewController.h"

#include "farm/MyFruitTreeDetailViewController.h"
#include "farm/MyTreeDetailModel.h"

#include "common/TipAlert.h"
#include "service/NetworkTool.h"

#include "kit/ui/NavigationController.h"

void FrientFruitTreeViewController::viewDidLoad() {
    title = "他人果树";
    tv = std::make_shared<kit::ui::TableView>(view()->bounds(), kit::ui::TableViewStyle::Plain);
    tv->outletName = "tv";
    tv->rowHeight = 140;
    tv->setDataSource(kit::ui::weakFrom(this));
    tv->setDelegate(kit::ui::weakFrom(this));
    tv->registerCell("cell", [] { return std::make_shared<OtherFruitFoodCell>(); });
    view()->addSubview(tv);
    pages = PagedList<OtherFruitFoodModel>::install(
        tv, view(),
        [weak = kit::ui::weakFrom(this)](int page, NetworkTool::Callback done, NetworkTool::Failure failed) {
            if (auto self = weak.lock()) {
                NetworkTool::getOtherFruitTreeWithOpenId(self->openid, page, std::move(done), std::move(failed));
            }
        },
        &OtherFruitFoodModel::fromJson);
}

std::shared_ptr<kit::ui::TableViewCell> FrientFruitTreeViewController::cellForRowAtIndexPath(kit::ui::TableView& table,
                                                                                            kit::ui::IndexPath path) {
    auto cell = std::static_pointer_cast<OtherFruitFoodCell>(table.dequeueReusableCellWithIdentifier("cell", path));
    cell->setModel(pages->rows.at(path.row));
    cell->pickBtn->tag = path.row;
    cell->pickBtn->removeTargets(kit::ui::ControlEvent::TouchUpInside);
    cell->pickBtn->addTarget([weak = kit::ui::weakFrom(this)](kit::ui::Control& sender) {
        if (auto self = weak.lock()) self->picktouBtn(static_cast<kit::ui::Button&>(sender));
    });
    return cell;
}

void FrientFruitTreeViewController::picktouBtn(kit::ui::Button& sender) {
    if (sender.tag < 0 || static_cast<std::size_t>(sender.tag) >= pages->rows.size()) return;
    auto overlay = pages->hud = kit::ui::ProgressOverlay::show(*view(), "Loading...");
    NetworkTool::getOtherFruittreeWithOpenid(
        openid, kit::textOf(pages->rows[sender.tag].orderid),
        [weak = kit::ui::weakFrom(this), overlay](const kit::Json& answer) {
            overlay->hide(true);
            auto self = weak.lock();
            if (!self) return;
            const auto read = TreeAnswer::read(answer);
            if (!read.tree) {
                presentTipAlert(*self, read.message);
                return;
            }
            // A friend's tree never shows a guard dog: the dog's fields stay, its mark does not.
            auto tree = std::make_shared<MyTreeDetailModel>(*read.tree);
            tree->dog = nullptr;
            auto page = std::make_shared<MyFruitTreeDetailViewController>();
            page->model = std::move(tree);
            if (auto navigation = self->navigationController()) navigation->pushViewController(page, true);
        },
        [overlay] { overlay->hide(true); });
}
