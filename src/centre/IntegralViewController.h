#pragma once
// 积分返现: the points balance after "￥" and a cash-back request with an account number, a mobile
// number (11 characters, else "手机号不能少于11位"), an amount and the password, sent as typed.
// Any status but 0 is the service's success ("提现成功，请稍后到账户上查询", then back); 0 shows
// the service's message with "确定" and "取消". The confirm button is off while its request runs.
// No screen opens it; the link mivo://points does, with the stored user's openid. Both answers go
// to the debug log without their secret members (the client's answer line).
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/TextField.h"
#include "kit/foundation/Json.h"
#include "kit/ui/ViewController.h"

#include <memory>
#include <string>

class IntegralViewController : public kit::ui::ViewController {
public:
    std::string openid;  // set by the opener
    std::string credit;  // the balance of the last load

    std::shared_ptr<kit::ui::Label> moneyLabel;
    std::shared_ptr<kit::ui::TextField> accountTF;
    std::shared_ptr<kit::ui::TextField> mobileTF;
    std::shared_ptr<kit::ui::TextField> withdrawalmoneyTF;
    std::shared_ptr<kit::ui::TextField> passwordTF;
    std::shared_ptr<kit::ui::Button> confirmBtn;

    void viewDidLoad() override;
    void touchesBegan() override;
    void getui();
    void getDate();
    void clickBtn();

private:
    void answered(const kit::Json& answer);
};
