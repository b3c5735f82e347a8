#include "mall/FruitMallViewController.h"

void FruitMallViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->backgroundColor = kit::ui::Color::white();
    watchNetwork();
}
