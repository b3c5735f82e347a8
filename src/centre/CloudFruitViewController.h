#pragma once
// 云果管理: moving cloud fruit out of the account, one tab each way. 云果转账 transfers an amount
// to another farm owner once the service has checked the number and the password and the person
// has confirmed the recipient the service names; 云果提现 withdraws an amount to an Alipay account
// or a bank card. The withdrawal tab, with its Alipay sub-form, shows first. The balance, the
// maximum and the rules come from one load when the page opens; every outcome is the service's,
// each status shown by a fixed text. No input property: each request carries the stored user's
// openid.
//
// A confirm button is off from the tap until its answer (or failure: "网络异常") comes. An amount
// is compared with the maximum by its whole part, exactly (ExactAmount.h: "150.9" against 150 is
// sent, the service checks again); before the maximum has come nothing is sent.
#include "centre/CloudFruitModel.h"
#include "centre/CloudFruitTransferView.h"
#include "centre/WithdrawalView.h"

#include "kit/foundation/Json.h"
#include "kit/ui/Button.h"
#include "kit/ui/ViewController.h"

#include <memory>
#include <optional>
#include <string>

class CloudFruitViewController : public kit::ui::ViewController {
public:
    // The alert while the maximum has not come (no load answer yet, or one without it).
    static constexpr const char* kRulesMissing = "未取得提现规则，请稍后再试";

    std::shared_ptr<kit::ui::Button> transfer;    // the tab button 云果转账
    std::shared_ptr<kit::ui::Button> withdrawal;  // the tab button 云果提现
    double top = 0;                               // the tab buttons' height (30 once built)
    kit::Json status;                             // of the last transfer check, as it came
    kit::Json moneymax;                           // the withdrawal maximum, as it came
    std::optional<CloudFruitModel> model;         // the rules of the load answer

    void viewDidLoad() override;
    void touchesBegan() override;

    // The forms, made on first use (hidden unless their tab is selected).
    const std::shared_ptr<CloudFruitTransferView>& transferView();
    const std::shared_ptr<WithdrawalView>& withdrawalView();

    void getUI();
    void getDate();
    void transferBtn();
    void withdrawalBtn();
    // The transfer form's confirm: the check, then the question, then the transfer.
    void confrimwithBtn();
    // The withdrawal form's confirms: tag 0 Alipay, tag 1 bank card.
    void withdrawBtn(kit::ui::Button& sender);

private:
    void loaded(const kit::Json& answer);
    void checked(const kit::Json& answer);
    void sendTransfer();
    void transferred(const kit::Json& answer);
    void withdrawn(const kit::Json& answer, bool alipay);
    void popToRoot();

    std::shared_ptr<CloudFruitTransferView> transferView_;
    std::shared_ptr<WithdrawalView> withdrawalView_;
    std::string checkedBianhao_;  // the farm-owner number the last check was sent with
};
