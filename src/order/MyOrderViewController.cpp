/*
 * Builds the my-orders screen: a CategoryPager that fills the view, one MyOrderTableViewController
 * per entry of categories with its position as the status index, and an onRest handler that
 * records in NVC the tab last rested on.
 */
#include "order/MyOrderViewController.h"

#include "common/Outlets.h"

void MyOrderViewController::viewDidLoad() {
    title = "购物订单";
    view()->backgroundColor = kit::ui::Color::white();
    pager = addOutlet<CategoryPager>(*view(), "pager", view()->bounds());
    pager->centresTitleOnRest = true;
    smallScrollView = pager->smallScrollView;
    bigScrollView = pager->bigScrollView;
    std::vector<std::shared_ptr<kit::ui::ViewController>> tabs;
    for (std::size_t i = 0; i < categories.size(); ++i) {
        auto list = std::make_shared<MyOrderTableViewController>();
        list->title = categories[i];
        list->index = static_cast<int>(i);
        tabs.push_back(list);
    }
    pager->onRest = [weak = kit::ui::weakFrom(this)](int page) {
        // The weak capture keeps the pager's handler from owning this controller.
        if (auto self = weak.lock()) self->NVC = self->tab(page);
    };
    pager->setPages(*this, tabs);
}

std::shared_ptr<MyOrderTableViewController> MyOrderViewController::tab(int index) const {
    // Null before viewDidLoad, or when the page at `index` is not an order list.
    return pager ? std::dynamic_pointer_cast<MyOrderTableViewController>(pager->page(index)) : nullptr;
}
