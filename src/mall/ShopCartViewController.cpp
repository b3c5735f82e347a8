#include "mall/ShopCartViewController.h"

void ShopCartViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->backgroundColor = kit::ui::Color::white();
}
