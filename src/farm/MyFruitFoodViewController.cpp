/*
 * Builds the two-page fruit screen: a tab bar over a paging scroll view that holds MyFruitFoodView
 * and OtherFruitFoodView side by side. The harvested-fruit page lists rows through PagedList and
 * keeps the orders whose trade is in flight in trading_. A row's button therefore stays off across
 * reloads until tradeEnded clears that order. The stolen-fruit page loads its balance in
 * awakeFromNib. Both pages present their alerts through the screen they hold weakly as delegate.
 * The tab buttons and the pager's end of deceleration keep the selected tab in step with the page
 * shown.
 */
#include "farm/MyFruitFoodViewController.h"

#include "farm/OrchardList.h"

#include "account/UserModel.h"
#include "common/CustomColors.h"
#include "common/TipAlert.h"
#include "service/NetworkTool.h"

#include "kit/ui/AlertController.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Window.h"

#include <algorithm>

using kit::ui::AlertAction;
using kit::ui::AlertActionStyle;
using kit::ui::Button;
using kit::ui::Rect;

// --- the harvested fruit ---

MyFruitFoodView::MyFruitFoodView(const Rect& frame) : View(frame) { backgroundColor = kit::ui::Color::white(); }

void MyFruitFoodView::getTableView() {
    tv = orchard_list::addTable<MyFruitFoodCell>(*this, "tv", 140, kit::ui::weakFrom(this));
    // The fetcher holds the view weakly; once the view is gone, a page asked for makes no request.
    pages = PagedList<FruitFoodModel>::install(
        tv, kit::ui::sharedFrom(this),
        [weak = kit::ui::weakFrom(this)](int page, NetworkTool::Callback done, NetworkTool::Failure failed) {
            if (auto self = weak.lock()) {
                NetworkTool::getMyFruitWithOpenId(self->openid, page, std::move(done), std::move(failed));
            }
        },
        &FruitFoodModel::fromJson);
}

std::shared_ptr<kit::ui::TableViewCell> MyFruitFoodView::cellForRowAtIndexPath(kit::ui::TableView& table,
                                                                              kit::ui::IndexPath path) {
    auto cell = std::static_pointer_cast<MyFruitFoodCell>(table.dequeueReusableCellWithIdentifier("cell", path));
    const auto& row = pages->rows.at(path.row);
    cell->setModel(row);
    orchard_list::connectRowButton(*cell->tradingBtn, path.row, kit::ui::weakFrom(this), &MyFruitFoodView::tradBtn);
    // A reused cell takes its button state from trading_, not from the cell. So a row that scrolls
    // away and back during a trade still shows its button off.
    cell->tradingBtn->enabled = !isTrading(row.orderid);
    return cell;
}

// Linear search by the order's JSON value; trading_ holds only the orders between a tap and its
// end.
bool MyFruitFoodView::isTrading(const kit::Json& orderid) const {
    return std::find(trading_.begin(), trading_.end(), orderid) != trading_.end();
}

int MyFruitFoodView::rowOf(const kit::Json& orderid) const {
    const auto& rows = pages->rows;
    // Searched by orderid rather than kept as an index, because a page load can shift rows while a
    // trade is under way; with rows [A, B, C] and B trading, the result is 1.
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const FruitFoodModel& m) { return m.orderid == orderid; });
    return row == rows.end() ? -1 : static_cast<int>(row - rows.begin());
}

void MyFruitFoodView::tradeEnded(const kit::Json& orderid) {
    // Removes every copy of the order, then reloads its row if it is still shown, so
    // cellForRowAtIndexPath turns the button back on.
    std::erase(trading_, orderid);
    if (const int row = rowOf(orderid); row >= 0) tv->reloadRowsAtIndexPaths({{0, row}}, kit::ui::TableViewRowAnimation::None);
}

void MyFruitFoodView::tradBtn(Button& sender) {
    auto screen = delegate.lock();
    const FruitFoodModel* row = pages->rowAt(sender.tag);
    // The tap is ignored when no screen can present the alert, when rowAt gives no row, or when
    // that order already trades; a double tap therefore opens one alert.
    if (!screen || !row || isTrading(row->orderid)) return;
    const kit::Json orderid = row->orderid;
    // Marked before the alert shows. Every way out (取消, the answer, the failure) reaches
    // tradeEnded; without it the row's button would stay off.
    trading_.push_back(orderid);
    sender.enabled = false;
    auto alert = kit::ui::AlertController::alertControllerWithTitle("提示", "请输入交易的果实数",
                                                                     kit::ui::AlertControllerStyle::Alert);
    alert->addTextFieldWithConfigurationHandler([](kit::ui::TextField& field) { field.placeholder = "请输入交易的果实数"; });
    // The 确定 action holds the alert weakly so it does not keep its own alert alive. It reads the
    // typed text only when pressed.
    const std::weak_ptr<kit::ui::AlertController> weakAlert = alert;
    const auto weak = kit::ui::weakFrom(this);
    alert->addAction(AlertAction::actionWithTitle("确定", AlertActionStyle::Default, [weak, weakAlert, orderid](AlertAction&) {
        auto self = weak.lock();
        auto shown = weakAlert.lock();
        if (self && shown) self->trade(orderid, shown->textFields().at(0)->text);
    }));
    alert->addAction(AlertAction::actionWithTitle("取消", AlertActionStyle::Cancel, [weak, orderid](AlertAction&) {
        auto self = weak.lock();
        if (!self) return;
        self->endEditing(true);
        self->tradeEnded(orderid);
    }));
    screen->presentViewController(alert, true);
}

void MyFruitFoodView::trade(const kit::Json& orderid, const std::string& number) {
    const auto weak = kit::ui::weakFrom(this);
    NetworkTool::tradingforFruitfoodWithOrderid(
        kit::textOf(orderid), number, openid,
        [weak, orderid](const kit::Json& answer) {
            auto self = weak.lock();
            if (!self) return;
            const kit::Json& result = kit::member(answer, "result");
            // Status 0 is a refusal: the order ends and result is shown as text. Any other status
            // counts as done; a seedmoney2 in result replaces the row's count before the reload.
            if (kit::intValue(kit::member(answer, "status")) == 0) {
                self->tradeEnded(orderid);
                if (auto screen = self->delegate.lock()) presentTipAlert(*screen, kit::textOf(result));
                return;
            }
            if (result.is_object() && result.contains("seedmoney2")) {
                if (const int row = self->rowOf(orderid); row >= 0) self->pages->rows[row].seedmoney2 = result["seedmoney2"];
            }
            self->tradeEnded(orderid);  // shows the row again, with its new count
        },
        [weak, orderid] {
            auto self = weak.lock();
            if (!self) return;
            self->tradeEnded(orderid);
            if (auto screen = self->delegate.lock()) presentTipAlert(*screen, "网络异常");
        });
}

// --- the stolen fruit ---

OtherFruitFoodView::OtherFruitFoodView(const Rect& frame) : View(frame) {
    backgroundColor = kit::ui::Color::white();
    auto caption = std::make_shared<kit::ui::Label>(Rect{20, 20, 120, 30}, "偷窃果实余额:");
    addSubview(caption);
    // The label starts right of the 120-wide caption and ends 20 from the right edge; with a
    // 375-wide frame it is 215 wide and ends at 355.
    fruitfoodLabel = std::make_shared<kit::ui::Label>(Rect{140, 20, frame.size.width - 160, 30});
    fruitfoodLabel->outletName = "fruitfoodLabel";
    fruitfoodLabel->textColor = CustomColors::customRedColor();
    addSubview(fruitfoodLabel);
    tradTF = std::make_shared<kit::ui::TextField>(Rect{20, 70, frame.size.width - 40, 40});
    tradTF->outletName = "tradTF";
    tradTF->placeholder = "请输入交易数量";
    tradTF->keyboardType = kit::ui::KeyboardType::DecimalPad;
    addSubview(tradTF);
    tradingBtn = std::make_shared<Button>(Rect{20, 130, frame.size.width - 40, 40});
    tradingBtn->outletName = "tradingBtn";
    tradingBtn->setTitle("交易");
    tradingBtn->backgroundColor = CustomColors::customRedColor();
    tradingBtn->layer.cornerRadius = 5;
    tradingBtn->layer.masksToBounds = true;
    addSubview(tradingBtn);
}

void OtherFruitFoodView::awakeFromNib() {
    tradingBtn->addTarget([weak = kit::ui::weakFrom(this)](kit::ui::Control&) {
        if (auto self = weak.lock()) self->tradingBtnTapped();
    });
    getdate();
}

void OtherFruitFoodView::getdate() {
    // Uses the stored openid, not one handed in; the balance shows as ￥ followed by result.credit
    // as text.
    NetworkTool::getTagsWithOpenid(UserModel::storedOpenid(), [weak = kit::ui::weakFrom(this)](const kit::Json& answer) {
        if (auto self = weak.lock()) {
            self->fruitfoodLabel->text = "￥" + kit::textOf(kit::member(kit::member(answer, "result"), "credit"));
        }
    });
}

void OtherFruitFoodView::tradingBtnTapped() {
    // The button's own enabled state keeps a second send from starting while one is in flight.
    if (!tradingBtn->enabled) return;
    tradingBtn->enabled = false;
    const auto weak = kit::ui::weakFrom(this);
    NetworkTool::confirmTagsWithOpenid(
        UserModel::storedOpenid(), tradTF->text,
        [weak](const kit::Json& answer) {
            auto self = weak.lock();
            // The button comes back on every answer, before the screen is checked. So a status
            // other than 0 or 1 re-enables it with no message.
            if (self) self->tradingBtn->enabled = true;
            auto screen = self ? self->delegate.lock() : nullptr;
            if (!screen) return;
            switch (kit::intValue(kit::member(answer, "status"))) {
            // Status 1 shows 交易成功; its 确定 pops the screen, which the alert holds weakly.
            case 1: {
                auto alert = kit::ui::AlertController::alertControllerWithTitle("提示", "交易成功",
                                                                                 kit::ui::AlertControllerStyle::Alert);
                alert->addAction(AlertAction::actionWithTitle(
                    "确定", AlertActionStyle::Default, [weakScreen = std::weak_ptr(screen)](AlertAction&) {
                        auto leaving = weakScreen.lock();
                        if (!leaving) return;
                        if (auto navigation = leaving->navigationController()) navigation->popViewController(true);
                    }));
                screen->presentViewController(alert, true);
                break;
            }
            case 0:
                presentTipAlert(*screen, kit::textOf(kit::member(answer, "result")));
                break;
            default:
                break;
            }
        },
        [weak] {
            auto self = weak.lock();
            if (!self) return;
            self->tradingBtn->enabled = true;
            if (auto screen = self->delegate.lock()) presentTipAlert(*screen, "网络异常");
        });
}

// --- the screen ---

void MyFruitFoodViewController::viewDidLoad() {
    title = "我的果实";
    getTopView();
}

void MyFruitFoodViewController::getTopView() {
    const double w = kit::ui::mainScreenBounds().size.width;
    const double h = kit::ui::mainScreenBounds().size.height;
    view()->backgroundColor = kit::ui::Color::white();

    // A 40-high bar right under a 64-point top; the pager starts below it at 64 + 40 = 104.
    auto bar = std::make_shared<kit::ui::View>(Rect{0, 64, w, 40});
    view()->addSubview(bar);
    const auto weak = kit::ui::weakFrom(this);
    // Builds one tab: tag 0 is titled 我的果实 and any other tag 偷窃果实; the title is black, red while
    // selected.
    const auto tabButton = [&](const char* name, int tag, const Rect& frame) {
        auto button = std::make_shared<Button>(frame);
        button->outletName = name;
        button->tag = tag;
        button->setTitle(tag == 0 ? "我的果实" : "偷窃果实");
        button->setTitleColor(kit::ui::Color::black());
        button->setTitleColor(kit::ui::Color::red(), kit::ui::ControlState::Selected);
        button->layer.borderWidth = 1;
        button->layer.borderColor = kit::ui::Color::purple();
        button->layer.cornerRadius = 5;
        button->layer.masksToBounds = true;
        button->addTarget([weak](kit::ui::Control& sender) {
            if (auto self = weak.lock()) self->clickAction(static_cast<Button&>(sender));
        });
        bar->addSubview(button);
        return button;
    };
    // With w = 375, each tab is 167.5 wide, at x 10 and x 197.5, leaving 20 between them.
    myFruit = tabButton("myFruit", 0, {10, 5, w / 2 - 20, 30});
    otherFruit = tabButton("otherFruit", 1, {w / 2 + 10, 5, w / 2 - 20, 30});
    myFruit->selected = true;

    mySV = std::make_shared<kit::ui::ScrollView>(Rect{0, 104, w, h});
    mySV->outletName = "mySV";
    mySV->setDelegate(weak);
    mySV->contentSize = {2 * w, 0};
    mySV->pagingEnabled = true;
    view()->addSubview(mySV);

    myFruitView1 = std::make_shared<MyFruitFoodView>(Rect{0, 0, w, h - top});
    myFruitView1->delegate = weak;
    // delegate and openid are set before getTableView, which starts loading page 1 with this
    // openid.
    myFruitView1->openid = openid;
    mySV->addSubview(myFruitView1);
    myFruitView1->getTableView();

    otherFruitView1 = std::make_shared<OtherFruitFoodView>(Rect{w, 0, w, h - top});
    otherFruitView1->delegate = weak;
    mySV->addSubview(otherFruitView1);
    // Called after delegate is set, because the balance request and the button's alerts go through
    // it.
    otherFruitView1->awakeFromNib();
}

void MyFruitFoodViewController::clickAction(Button& sender) {
    myFruit->selected = false;
    otherFruit->selected = false;
    sender.selected = true;
    title = sender.tag != 0 ? "偷窃果实" : "我的果实";
    // Tag 0 gives offset 0 and tag 1 one pager width; with 375 points, tag 1 gives 375.
    const double offset = sender.tag * mySV->width();
    kit::ui::View::animate(0.5, [this, offset] { mySV->setContentOffset({offset, 0}); });
}

// Only an offset of exactly 0 selects 我的果实; any other stop selects 偷窃果实.
void MyFruitFoodViewController::scrollViewDidEndDecelerating(kit::ui::ScrollView& pager) {
    myFruit->selected = false;
    otherFruit->selected = false;
    (pager.contentOffset().x == 0 ? myFruit : otherFruit)->selected = true;
}
