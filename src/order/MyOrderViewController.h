#pragma once
// My orders (购物订单): four tabs of shop orders — 全部, 待发货, 待收货, 已完成 — in the shared pager
// (common/CategoryPager.h), each a MyOrderTableViewController. The owner's centre pushes it with
// the tab bar hidden; it takes no inputs (requests carry the stored user's openid).
#include "common/CategoryPager.h"
#include "order/MyOrderTableViewController.h"

#include "kit/ui/ScrollView.h"
#include "kit/ui/ViewController.h"

#include <array>
#include <memory>

class MyOrderViewController : public kit::ui::ViewController {
public:
    static constexpr std::array<const char*, 4> categories{"全部", "待发货", "待收货", "已完成"};

    std::shared_ptr<CategoryPager> pager;
    std::shared_ptr<kit::ui::ScrollView> smallScrollView;  // the title strip
    std::shared_ptr<kit::ui::ScrollView> bigScrollView;    // the page area
    // The tab the page area last came to rest on (none before the first rest).
    std::weak_ptr<MyOrderTableViewController> NVC;

    void viewDidLoad() override;
    // Tab `index` (0 to 3).
    std::shared_ptr<MyOrderTableViewController> tab(int index) const;
};
