#include "order/FruitPayViewController.h"

void FruitPayViewController::viewDidLoad() {
    title = "支付成功";
    view()->backgroundColor = kit::ui::Color::white();
}
