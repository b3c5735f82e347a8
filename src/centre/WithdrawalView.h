#pragma once
// The withdrawal form of the cloud-fruit page (云果提现): the balance, the amount and the password
// shared by both methods, the method buttons (Alipay, tag 0; bank card, tag 1) and one sub-form per
// method with its rules text and its confirm button (tags 0 and 1), which the page connects. The
// Alipay sub-form shows first.
#include "centre/CloudFruitModel.h"

#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/TextField.h"
#include "kit/ui/View.h"

#include <memory>
#include <optional>
#include <string>

class CloudFruitViewController;

class WithdrawalView : public kit::ui::View {
public:
    explicit WithdrawalView(const kit::ui::Rect& frame);

    std::shared_ptr<kit::ui::Label> balanceLabel;
    std::shared_ptr<kit::ui::TextField> withdrawTF;  // the amount
    std::shared_ptr<kit::ui::TextField> passwordTF;
    std::shared_ptr<kit::ui::Button> alipayBtn;  // tag 0
    std::shared_ptr<kit::ui::Button> bankBtn;    // tag 1

    std::shared_ptr<kit::ui::View> alipayView;
    std::shared_ptr<kit::ui::TextField> alipayaccountTF;
    std::shared_ptr<kit::ui::TextField> alipaynameTF;
    std::shared_ptr<kit::ui::Label> alipayInfoLabel;
    std::shared_ptr<kit::ui::Button> confirmBtn;  // tag 0

    std::shared_ptr<kit::ui::View> bankView;
    std::shared_ptr<kit::ui::TextField> banknameTF;
    std::shared_ptr<kit::ui::TextField> bankaccountnameTF;
    std::shared_ptr<kit::ui::TextField> bankcartnumTF;
    std::shared_ptr<kit::ui::TextField> bankaddressTF;
    std::shared_ptr<kit::ui::Label> bankInfoLabel;
    std::shared_ptr<kit::ui::Button> bankconfirmBtn;  // tag 1

    std::weak_ptr<CloudFruitViewController> delegate;
    std::optional<CloudFruitModel> model;

    // The rules text of `rules`: "平台将收取{tax}％的服备费提现金额必须是{multiple}的倍数{days}天内只能提现{times}次"
    // (the full-width per-cent sign U+FF05, no spaces or breaks).
    static std::string rulesText(const CloudFruitModel& rules);
    // Keeps the rules and writes them into both sub-forms.
    void setModel(const CloudFruitModel& rules);
    // A method button: tag 0 shows the Alipay sub-form, tag 1 the bank sub-form; others nothing.
    void clickBtn(kit::ui::Button& sender);

private:
    void awakeFromNib();
};
