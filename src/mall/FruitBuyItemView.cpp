/*
 * Builds the bar's two orange buttons and sends each tap by its tag. Tag 1 adds the goods to the
 * service's cart and, once the service answers, to the local cart table. Tag 2 pushes the order
 * confirmation onto the detail page's navigation stack. Both use the quantity text kept from the
 * "fruitnumberofbuy" notification, which the bar observes from construction on; an empty text
 * becomes "1" before use. The page (`delegate`) supplies the openid and the navigation controller,
 * and it must set `model` before either tap does anything.
 */
#include "mall/FruitBuyItemView.h"

#include "common/CustomColors.h"
#include "common/RequestFailure.h"
#include "common/TipAlert.h"
#include "kit/ui/NavigationController.h"
#include "mall/CartRows.h"
#include "mall/FruitDetailViewController.h"
#include "mall/FruitOrderViewController.h"
#include "service/NetworkTool.h"
#include "store/FMDBsqlite.h"

using kit::ui::Rect;

FruitBuyItemView::FruitBuyItemView(const Rect& frame) : View(frame) { getUI(); }

void FruitBuyItemView::getUI() {
    backgroundColor = CustomColors::customGrayColor();
    const double half = width() / 2;
    const std::pair<std::shared_ptr<kit::ui::Button>*, const char*> buttons[] = {{&addshopCartBtn, "加入购物车"},
                                                                                 {&oderBtn, "立即购买"}};
    int tag = 1;
    double left = 10;
    for (auto [button, title] : buttons) {
        // The first spans from 10 to the middle less 10; the second as wide, 12 points further on.
        *button = std::make_shared<kit::ui::Button>(Rect{left, 10, half - 20, 30});
        (*button)->outletName = tag == 1 ? "addshopCartBtn" : "oderBtn";
        (*button)->tag = tag++;
        (*button)->setTitle(title);
        (*button)->setTitleColor(kit::ui::Color::white());
        (*button)->backgroundColor = kit::ui::Color::orange();
        (*button)->titleFontSize = 13;
        (*button)->layer.cornerRadius = 5;
        (*button)->layer.masksToBounds = true;
        (*button)->addTarget([this](kit::ui::Control& sender) { clickBtn(sender.tag); });
        addSubview(*button);
        // On a 375-wide bar the first button covers 10 to 177.5, so the second starts at 189.5 and
        // ends at 357.
        left = (*button)->right() + 12;
    }
    countObservation_ = kit::NotificationCenter::defaultCenter().addObserver(
        "fruitnumberofbuy", [this](const kit::Notification& n) { addcount(n); });
}

void FruitBuyItemView::addcount(const kit::Notification& notification) {
    // Overwrites with whatever text arrives, even an empty one; an empty text falls back to "1" at
    // the next tap.
    count = kit::textOf(kit::member(notification.userInfo, "text"));
}

void FruitBuyItemView::clickBtn(int tag) {
    // Nothing to add or buy before the page has its goods record.
    if (!model) return;
    if (tag == 1) addToCart();
    if (tag == 2) buyNow();
}

void FruitBuyItemView::buyNow() {
    auto page = delegate.lock();
    auto nav = page ? page->navigationController() : nullptr;
    if (!nav) return;
    auto confirmation = std::make_shared<FruitOrderViewController>();
    confirmation->openid = page->openid;
    confirmation->modelArr = {*model};
    if (count.empty()) count = "1";
    // The stepper only ever sends the decimal digits of a quantity from 1 to 2147483647, which
    // intValue parses here.
    confirmation->count = kit::intValue(kit::Json(count));
    confirmation->hidesBottomBarWhenPushed = true;
    nav->pushViewController(confirmation, true);
}

void FruitBuyItemView::addToCart() {
    auto page = delegate.lock();
    if (!page) return;
    if (count.empty()) count = "1";
    addshopCartBtn->enabled = false;
    // The button is enabled again through a weak reference, so a bar that is gone before the
    // answer is not touched.
    const std::weak_ptr<FruitBuyItemView> weak = kit::ui::weakFrom(this);
    const std::weak_ptr<kit::ui::ViewController> weakPage = page;
    const auto ended = [weak] {
        if (auto self = weak.lock()) self->addshopCartBtn->enabled = true;
    };
    // `ended` goes to both the answer and the failure path, so the button comes back on either
    // way.
    NetworkTool::addCartForCommidtyWithOpenid(
        page->openid, "0", kit::textOf(model->cid), count,
        [ended, weakPage, sent = model, total = count](const kit::Json& answer) {
            // The record pointer and the quantity text were taken at the tap, so a stepper change
            // while the request runs does not alter the row written.
            ended();
            // The local row follows the service: a refused goods gets none, nor does one whose
            // answer is no answer.
            const auto refusal = cartRefusal(answer);
            const std::string message =
                refusal ? *refusal
                        : addCartRow(sent->cid, [&] { FMDBsqlite::insertFruitCommodityModel(*sent, kit::Json(total)); });
            // The alert appears only while the page still exists.
            if (auto page = weakPage.lock()) presentTipAlert(*page, message);
        },
        failureAlert(weakPage, ended));
}
