#include "mall/FruitOrderViewController.h"

void FruitOrderViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    title = "确认订单";
    view()->backgroundColor = kit::ui::Color::white();
}
