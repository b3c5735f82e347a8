// The older withdrawal page: its fixed texts, the bank sub-form made once, and a "立即提现" that
// sends nothing.
#include "centre/FruitwithdrawViewController.h"
#include "wallet/WalletFixture.h"

namespace wallet_test {
namespace {

// This page needs no openid and no service reply, because it sends nothing.
class OldWithdrawTest : public WalletFixture {
protected:
    void openPage() { page = open(std::make_shared<FruitwithdrawViewController>()); }
    std::shared_ptr<FruitwithdrawViewController> page;
};

TEST_F(OldWithdrawTest, TheAlipaySubformShowsFirstWithTheFixedTexts) {
    openPage();
    // The bank sub-form does not exist until `yhkBtn` is first tapped.
    EXPECT_FALSE(page->hasBankcardView());
    const auto& alipay = page->alipayView();
    EXPECT_FALSE(alipay->hidden);
    // The Alipay sub-form starts at y 265 and reaches 667, so its height is 402.
    EXPECT_EQ(alipay->frame().origin.y, 265);
    EXPECT_EQ(alipay->height(), 667 - 265);
    EXPECT_EQ(alipay->accountTF->placeholder, "请输入账号");
    EXPECT_EQ(alipay->withdrawBtn->titleForState(kit::ui::ControlState::Normal), "立即提现");
    EXPECT_EQ(alipay->rulesLabel->text, "平台将收取10％的服备费\n提现金额必须是5的倍数\n1天内只能提现200次");
    EXPECT_EQ(alipay->noticeLabel->text,
              "温馨提示：推荐使用支付宝账号提现，支付宝提现3天\n内到账，银行卡提现5内到账，请认真核对后提交，自\n"
              "己填错信息到不了账和转错账，公司概不负责！！支付宝和银行卡，两者必须验证一个信息后才可以提交");
    EXPECT_EQ(alipay->noticeLabel->center().y, 210);
    // A corner radius of half the height gives the button round ends.
    EXPECT_EQ(page->zfbBtn->layer.cornerRadius, page->zfbBtn->height() / 2);
    EXPECT_TRUE(page->zfbBtn->selected);
}

TEST_F(OldWithdrawTest, TheBankSubformIsMadeOnceAndThenOnlyShownOrHidden) {
    openPage();
    tap("yhkBtn");
    ASSERT_TRUE(page->hasBankcardView());
    // Keeps the pointer so the later taps can be checked against it: the sub-form must be the same
    // object and not rebuilt.
    const auto bank = page->bankcardView();
    EXPECT_FALSE(bank->hidden);
    EXPECT_TRUE(page->alipayView()->hidden);
    EXPECT_TRUE(page->yhkBtn->selected);
    EXPECT_FALSE(page->zfbBtn->selected);
    EXPECT_EQ(bank->bankcardNumTF->placeholder, "请输入银行卡卡号");
    EXPECT_EQ(bank->noticeLabel->center().y, 280);

    tap("zfbBtn");
    tap("yhkBtn");
    tap("zfbBtn");
    EXPECT_EQ(page->bankcardView(), bank);
    EXPECT_TRUE(bank->hidden);
    EXPECT_FALSE(page->alipayView()->hidden);
    int subforms = 0;
    // Counts the `BankcardView` subviews of the page's view. After three more toggles there must
    // still be exactly one.
    for (const auto& view : page->view()->subviews())
        subforms += std::dynamic_pointer_cast<BankcardView>(view) != nullptr;
    EXPECT_EQ(subforms, 1);
}

TEST_F(OldWithdrawTest, WithdrawingSendsNothing) {
    openPage();
    type("withdrawTF", "100");
    // The field's handle is "passworkTF", spelled as the page names it.
    type("passworkTF", "pw123456");
    type("accountTF", "alice@pay");
    // The button is found by its title rather than by a handle.
    tap("立即提现");
    EXPECT_FALSE(alert());
    // Checks every route, so the tap sent no request of any kind and raised no alert.
    EXPECT_TRUE(service.requests().empty());

    // A touch on the sub-form closes the keyboard of the page's fields too.
    tap("withdrawTF");
    ASSERT_TRUE(page->withdrawTF->isFirstResponder());
    // Calls the sub-form's `touchesBegan` directly, as a touch would.
    page->alipayView()->touchesBegan();
    EXPECT_FALSE(page->withdrawTF->isFirstResponder());
}

}  // namespace
}  // namespace wallet_test
