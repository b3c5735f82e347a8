#include "farm/MyFruitTreeViewController.h"

#include "farm/MyFruitTreeDetailViewController.h"
#include "farm/MyTreeDetailModel.h"

#include "account/UserModel.h"
#include "common/TipAlert.h"
#include "service/NetworkTool.h"

#include "kit/ui/NavigationController.h"

#include <algorithm>

void MyFruitTreeViewController::viewDidLoad() {
    title = "我的果树";
    myTV = std::make_shared<kit::ui::TableView>(view()->bounds(), kit::ui::TableViewStyle::Plain);
    myTV->outletName = "myTV";
    myTV->rowHeight = 131;
    myTV->setDataSource(kit::ui::weakFrom(this));
    myTV->setDelegate(kit::ui::weakFrom(this));
    myTV->registerCell("cell", [] { return std::make_shared<MyTreeListCell>(); });
    view()->addSubview(myTV);
    pages = PagedList<MyTreeModel>::install(
        myTV, view(),
        [](int page, NetworkTool::Callback done, NetworkTool::Failure failed) {
            NetworkTool::getMyFruitTreeWithOpenId(UserModel::storedOpenid(), page, std::move(done), std::move(failed));
        },
        &MyTreeModel::fromJson);
}

std::shared_ptr<kit::ui::TableViewCell> MyFruitTreeViewController::cellForRowAtIndexPath(kit::ui::TableView& table,
                                                                                        kit::ui::IndexPath path) {
    auto cell = std::static_pointer_cast<MyTreeListCell>(table.dequeueReusableCellWithIdentifier("cell", path));
    cell->setModel(pages->rows.at(path.row));
    cell->conserveBTN->tag = path.row;
    cell->conserveBTN->removeTargets(kit::ui::ControlEvent::TouchUpInside);
    cell->conserveBTN->addTarget([weak = kit::ui::weakFrom(this)](kit::ui::Control& sender) {
        if (auto self = weak.lock()) self->clickBtn(static_cast<kit::ui::Button&>(sender));
    });
    return cell;
}

void MyFruitTreeViewController::clickBtn(kit::ui::Button& sender) {
    if (sender.tag < 0 || static_cast<std::size_t>(sender.tag) >= pages->rows.size()) return;
    const MyTreeModel& row = pages->rows[sender.tag];
    if (const auto dd = row.deletionDd()) {
        deleteTree(row.fid, *dd);
    } else {
        openTree(row.fid);
    }
}

void MyFruitTreeViewController::deleteTree(const kit::Json& fid, const std::string& dd) {
    NetworkTool::delectFruitTreeListWithOpenid(
        openid, kit::textOf(fid), dd, [weak = kit::ui::weakFrom(this), fid](const kit::Json& answer) {
            auto self = weak.lock();
            if (!self || kit::intValue(kit::member(answer, "status")) != 1) return;
            auto& rows = self->pages->rows;
            const auto row = std::find_if(rows.begin(), rows.end(), [&](const MyTreeModel& m) { return m.fid == fid; });
            if (row == rows.end()) return;
            rows.erase(row);
            self->myTV->reloadData();
        });
}

void MyFruitTreeViewController::openTree(const kit::Json& fid) {
    auto overlay = pages->hud = kit::ui::ProgressOverlay::show(*view(), "Loading...");
    NetworkTool::getFruitTreeWithFid(
        kit::textOf(fid), openid,
        [weak = kit::ui::weakFrom(this), overlay](const kit::Json& answer) {
            overlay->hide(true);
            auto self = weak.lock();
            if (!self) return;
            const auto read = TreeAnswer::read(answer);
            if (!read.tree) {
                presentTipAlert(*self, read.message);
                return;
            }
            auto page = std::make_shared<MyFruitTreeDetailViewController>();
            page->model = read.tree;
            if (auto navigation = self->navigationController()) navigation->pushViewController(page, true);
        },
        [overlay] { overlay->hide(true); });
}
