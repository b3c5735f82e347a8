#pragma once
// The WeChat sign-in page: one button that sends the authorisation request to the WeChat app, or
// says that the WeChat app must be installed first.
#include "kit/ui/Button.h"
#include "kit/ui/ViewController.h"

#include <memory>

class WXloginViewController : public kit::ui::ViewController {
public:
    std::shared_ptr<kit::ui::Button> myBtn;

    void viewDidLoad() override;
    void click();
    void setupAlertController();
};
