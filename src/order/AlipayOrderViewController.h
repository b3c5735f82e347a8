#pragma once
// The web payment page: shows a page of the service and, every 10 seconds while it is open, asks
// the service about what that page settles. With `come` "order" it asks for the order's payment
// state (the answers are only logged); with "login" it asks whether a web sign-in has completed and
// then stores the user and presents the tab frame; with anything else it asks nothing.
#include "kit/foundation/Json.h"
#include "kit/foundation/RunLoop.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/WebView.h"

#include <memory>
#include <string>

class AlipayOrderViewController : public kit::ui::ViewController {
public:
    ~AlipayOrderViewController() override;

    // --- inputs ---
    std::string url;
    std::string openid;        // kept, not read
    std::string out_trade_no;  // kept, not read
    std::string come;
    std::string to;
    std::string orderid;

    std::shared_ptr<kit::Timer> mytimer;
    std::shared_ptr<kit::ui::WebView> web;

    void viewDidLoad() override;
    // Leaving the navigation stack stops the polling.
    void viewDidDisappear(bool animated) override;
    // One poll.
    void clickBtn();

private:
    void signInAnswered(const kit::Json& answer);
    void stopPolling();
};
