/*
 * Lays out twelve titled buttons as a three-column, four-row grid that fills the frame, and turns
 * a press into a pushed screen or an alert on the delegate. A button's index in kTitles is its
 * tag, which is how clickBtn knows which title was pressed.
 */
#include "centre/UserListView.h"

#include "centre/CloudFruitViewController.h"
#include "centre/MyDateViewController.h"
#include "centre/UserViewController.h"

#include "common/TipAlert.h"
#include "farm/MyFruitTreeViewController.h"
#include "farm/UsertillageOrderViewController.h"
#include "order/MyOrderViewController.h"
#include "order/UserAddressListViewController.h"

#include <array>

UserListView::UserListView(const kit::ui::Rect& frame) : View(frame) {
    static constexpr std::array<const char*, 12> kTitles{"我的果树", "我的果实", "他人果树", "我的农夫",
                                                         "提现记录", "推广佣金", "云果提现", "分享二维码",
                                                         "我的资料", "购物订单", "认耕订单", "我的地址"};
    // Each cell is a third of the width and a quarter of the height; for example, a 360×200 frame
    // gives 120×50 buttons.
    const double w = frame.size.width / 3;
    const double h = frame.size.height / 4;
    for (std::size_t i = 0; i < kTitles.size(); ++i) {
        auto button = std::make_shared<kit::ui::Button>(
            kit::ui::Rect{w * static_cast<double>(i % 3), h * static_cast<double>(i / 3), w, h});
        button->tag = static_cast<int>(i);
        button->setTitle(kTitles[i]);
        button->setTitleColor(kit::ui::Color::black());
        button->addTarget([this](kit::ui::Control& sender) { clickBtn(static_cast<kit::ui::Button&>(sender)); });
        addSubview(button);
        buttons.push_back(button);
    }
}

void UserListView::clickBtn(kit::ui::Button& sender) {
    // Once the delegate is gone, a press does nothing.
    auto owner = delegate.lock();
    if (!owner) return;
    std::shared_ptr<kit::ui::ViewController> screen;
    switch (sender.tag) {
    case 0: screen = std::make_shared<MyFruitTreeViewController>(); break;
    case 6: screen = std::make_shared<CloudFruitViewController>(); break;
    case 8: screen = std::make_shared<MyDateViewController>(); break;
    case 9: screen = std::make_shared<MyOrderViewController>(); break;
    case 10: screen = std::make_shared<UsertillageOrderViewController>(); break;
    case 11: screen = std::make_shared<UserAddressListViewController>(); break;
    case 1: case 2: case 3: case 4: case 5: case 7:
        presentTipAlert(*owner, "研发人员正在开发");
        return;
    default:
        return;
    }
    // The delegate's push hides the tab bar and pushes onto its own navigation stack.
    owner->push(screen);
}
