#pragma once
// The sub-forms of the older withdrawal page, built in code: the Alipay form (account, name, the
// "立即提现" button, which does nothing) and the bank form (four fields), each with the fixed rules
// and notice. A touch on a sub-form closes the keyboard, the page's fields' too.
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/TextField.h"
#include "kit/ui/View.h"

#include <memory>

class FruitwithdrawViewController;

namespace fruit_withdraw {
// "平台将收取10％的服备费\n提现金额必须是5的倍数\n1天内只能提现200次" (U+FF05 per-cent sign).
extern const char* const kRules;
extern const char* const kNotice;
}  // namespace fruit_withdraw

class AlipayView : public kit::ui::View {
public:
    explicit AlipayView(const kit::ui::Rect& frame);

    std::weak_ptr<FruitwithdrawViewController> delegate;
    std::shared_ptr<kit::ui::TextField> accountTF;
    std::shared_ptr<kit::ui::TextField> nameTF;
    std::shared_ptr<kit::ui::Button> withdrawBtn;  // no action
    std::shared_ptr<kit::ui::Label> rulesLabel;
    std::shared_ptr<kit::ui::Label> noticeLabel;

    void touchesBegan() override;

private:
    void getUI();
};

class BankcardView : public kit::ui::View {
public:
    explicit BankcardView(const kit::ui::Rect& frame);

    std::weak_ptr<FruitwithdrawViewController> delegate;
    std::shared_ptr<kit::ui::TextField> bankNameTF;
    std::shared_ptr<kit::ui::TextField> accountNameTF;
    std::shared_ptr<kit::ui::TextField> bankcardNumTF;
    std::shared_ptr<kit::ui::TextField> bankaddressTF;
    std::shared_ptr<kit::ui::Label> rulesLabel;
    std::shared_ptr<kit::ui::Label> noticeLabel;

    void touchesBegan() override;

private:
    void getUI();
};
