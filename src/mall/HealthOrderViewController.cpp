/*
 * Sets up the health order page: a white background and nothing more.
 */
#include "mall/HealthOrderViewController.h"

void HealthOrderViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->backgroundColor = kit::ui::Color::white();
}
