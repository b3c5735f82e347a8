#pragma once
// 认购股权: subscribing to equity. Opened with `openid` by the owner's-centre header. It loads the
// balance, the equity held and the price of one share, and closes itself ("确定" of the alert) when
// the offer is closed ("该服务暂时关闭") or the profile is incomplete ("请到我的资料内进行资料完善").
// The person types a number of shares: digits alone, at least 1 ("认购数量必须为整数" otherwise);
// it is sent as typed when the balance covers number × price, compared exactly at any length
// (ExactAmount.h), else "您的账户不足认购此股权". Before the data has come the button does nothing,
// and it is off while the subscription runs.
#include "kit/foundation/Json.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/TextField.h"
#include "kit/ui/ViewController.h"

#include <memory>
#include <optional>
#include <string>

// The load answer's data, as it came.
struct SubscribeModel {
    kit::Json credit;  // the balance
    kit::Json guquan;  // the equity held
    kit::Json noinfo;  // 0: the profile is incomplete
    kit::Json gq;      // the price of one share; "0": the offer is closed
};

class SubscribeViewController : public kit::ui::ViewController {
public:
    std::string openid;  // set by the opener

    std::optional<SubscribeModel> model;  // from a load answer of status 1
    std::shared_ptr<kit::ui::Label> moneyLabel;
    std::shared_ptr<kit::ui::Label> guquanLabel;
    std::shared_ptr<kit::ui::Label> gqLabel;
    std::shared_ptr<kit::ui::TextField> numTF;
    std::shared_ptr<kit::ui::Button> clickBTn;

    void viewDidLoad() override;
    void touchesBegan() override;
    void getdata();
    void clickBtn();

private:
    void loaded(const kit::Json& answer);
    void subscribed(const kit::Json& answer);
    void closeWith(const std::string& message);
};
