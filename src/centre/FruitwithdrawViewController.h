#pragma once
// The older withdrawal page: an amount and a password over a choice between Alipay (zfbBtn, tag 0)
// and bank card (yhkBtn, tag 1), each with a sub-form that shows fixed rules and a fixed notice.
// It sends nothing: its "立即提现" has no action. The Alipay sub-form is made when the page loads,
// the bank one on the first choice of the bank card; a choice after that only shows and hides.
// No screen opens it; the link mivo://oldwithdraw does.
#include "centre/FruitwithdrawSubforms.h"

#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/TextField.h"
#include "kit/ui/ViewController.h"

#include <memory>

class FruitwithdrawViewController : public kit::ui::ViewController {
public:
    std::shared_ptr<kit::ui::Label> moneyLabel;  // nothing writes it
    std::shared_ptr<kit::ui::TextField> withdrawTF;
    std::shared_ptr<kit::ui::TextField> passworkTF;
    std::shared_ptr<kit::ui::Button> zfbBtn;  // tag 0
    std::shared_ptr<kit::ui::Button> yhkBtn;  // tag 1

    void loadView() override;
    void viewDidLoad() override;
    void touchesBegan() override;

    // The sub-forms, made on first use.
    const std::shared_ptr<AlipayView>& alipayView();
    const std::shared_ptr<BankcardView>& bankcardView();
    // Whether a sub-form has been made (without making it).
    bool hasBankcardView() const { return bankcardView_ != nullptr; }

    void getBtn();
    void clickBtn(kit::ui::Button& sender);
    void getAlipayForView() { alipayView(); }
    void getBankCardForView() { bankcardView(); }

private:
    std::shared_ptr<AlipayView> alipayView_;
    std::shared_ptr<BankcardView> bankcardView_;
};
