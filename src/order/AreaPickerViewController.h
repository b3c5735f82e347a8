#pragma once
// A screen for trying the area picker on its own: "选择地址" opens the picker over a dimmed cover
// on the key window as an address form does (the screen shrinks to 95 % meanwhile); after a final
// choice, or a tap on the cover, the screen shows the area line and the three names the form would
// send. Reached by the link mivo://areapicker (app/ScreenLinks.h).
#include "order/ChooseLocationCover.h"

#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/ViewController.h"

#include <memory>

class AreaPickerViewController : public kit::ui::ViewController {
public:
    std::shared_ptr<kit::ui::Label> addressLabel;  // the picker's `address`
    std::shared_ptr<kit::ui::Label> namesLabel;    // province / city / district of the final choice
    std::shared_ptr<kit::ui::Button> chooseAddressBtn;
    std::shared_ptr<ChooseLocationCover> areaCover;  // made on the first "选择地址"

    void viewDidLoad() override;
    // Opens the picker (or closes it, when it shows).
    void chooseBtn();

    // The screen in a navigation stack of its own whose bar button "返回" closes it.
    static std::shared_ptr<kit::ui::ViewController> inClosableStack();

private:
    void finish();
};
