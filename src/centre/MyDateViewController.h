#pragma once
// 我的资料: the member's profile and payout data. Opening loads them from the service (the answer
// carries the trading password and the payout accounts, so it is never written to the log); the
// person edits the full name, nickname, mobile number, trading password (masked) and one payout
// method, Alipay (alipyBtn, tag 0, selected on opening) or a bank card (bankBtn, tag 1). The save
// checks the nickname (1 to 7 UTF-16 units) and the chosen method's fields, then sends all twelve
// values, whichever method was chosen; confirmBtn stays off until the answer or the failure.
// 200: "修改成功", whose "确定" goes back; 0: the service's message; other statuses: nothing.
#include "kit/ui/Button.h"
#include "kit/ui/TextField.h"
#include "kit/ui/ViewController.h"

#include <memory>

class MyDateViewController : public kit::ui::ViewController {
public:
    std::shared_ptr<kit::ui::TextField> nameTF;     // full name: realname
    std::shared_ptr<kit::ui::TextField> nikeTF;     // nickname
    std::shared_ptr<kit::ui::TextField> phoneTF;    // mobile
    std::shared_ptr<kit::ui::TextField> tradingTF;  // trading password: password
    std::shared_ptr<kit::ui::Button> alipyBtn;
    std::shared_ptr<kit::ui::Button> bankBtn;
    std::shared_ptr<kit::ui::View> alipyView;
    std::shared_ptr<kit::ui::TextField> alipayaccountTF;    // applynum
    std::shared_ptr<kit::ui::TextField> alipaynameTF;       // applyname
    std::shared_ptr<kit::ui::View> bankView;
    std::shared_ptr<kit::ui::TextField> banknameTF;         // bankname
    std::shared_ptr<kit::ui::TextField> bankaccountnameTF;  // bankusername
    std::shared_ptr<kit::ui::TextField> bankcartnumTF;      // banknum
    std::shared_ptr<kit::ui::TextField> bankaddressTF;      // bankaddress
    std::shared_ptr<kit::ui::Button> confirmBtn;

    void viewDidLoad() override;
    // Loads the profile into the fields: a member that is missing, null or not a value leaves its
    // field as it is.
    void getDate();
    // The method buttons: tag 0 Alipay, tag 1 bank card, other tags nothing.
    void withdrawBtn(kit::ui::Button& sender);
    // Checks and saves.
    void clickBtn();
    void touchesBegan() override;

private:
    void save(const char* applytype);
};
