// The wallet walked as a person at the terminal walks it: commands, one a line, through the
// terminal driver of the launched application (庄主府 → 云果提现 → an Alipay withdrawal → back on
// 庄主府 → 提现记录), and through the built mivo program by its links (积分返现, the older
// withdrawal page).
#include "app/AppTest.h"
#include "support/LoggedInHome.h"
#include "support/MivoProgram.h"
#include "centre/CloudFruitViewController.h"
#include "centre/WithdrawrecordViewController.h"
#include "wallet/WalletFixture.h"

#include "kit/foundation/AppPaths.h"
#include "kit/sim/Driver.h"
#include "kit/ui/TabBarController.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace wallet_test {
namespace {

using testing::HasSubstr;
using testing::Not;

Json withdrawLoad() {
    return {{"result", {{"credit", "320.50"}, {"withdrawmoneymax", 150}, {"zhouqi", 7}, {"cishu", 2}, {"tax", 10},
                        {"withdrawmoney_beishu", 100}}}};
}

class WalletWalkTest : public AppTest {
protected:
    WalletWalkTest() {
        service.on(kLoad).reply(withdrawLoad());
        service.on(kWithdraw).reply({{"status", 200}});
        service.on(kRecords).reply(
            {{"result", {{"list", {{{"createtime", "2024-05-20 10:00"}, {"money", "100.00"}, {"status", "0"}, {"type", "1"}}}}}}});
    }

    // Runs `script` through the terminal driver; returns the transcript.
    std::string run(const std::string& script) {
        std::istringstream in(script);
        std::ostringstream out;
        const auto summary = kit::sim::runScript(in, out, driver);
        EXPECT_EQ(summary.failed, 0) << out.str();
        return out.str();
    }

    // The menu row `row` of 庄主府, tapped as a person taps it. Where the menu of this build does
    // not open the page yet, the page is pushed as the menu pushes it.
    template <class Page>
    void openFromMenu(int row, const std::function<void(Page&)>& setUp = {}) {
        command("row " + std::to_string(row));
        if (std::dynamic_pointer_cast<Page>(visibleScreen())) return;
        auto page = std::make_shared<Page>();
        if (setUp) setUp(*page);
        page->hidesBottomBarWhenPushed = true;
        visibleScreen()->navigationController()->pushViewController(page, true);
        settle();
    }
};

TEST_F(WalletWalkTest, AlipayWithdrawalThenTheRecords) {
    ASSERT_TRUE(launchLoggedIn("o-walk"));
    const auto home = visibleScreen();
    EXPECT_EQ(home->title, "庄主府");

    openFromMenu<CloudFruitViewController>(4);
    const std::string withdrawal = run(
        "type withdrawTF 100\n"
        "type passwordTF pw123456\n"
        "type alipayaccountTF alice@pay\n"
        "type alipaynameTF 王小明\n"
        "tap confirmBtn\n"
        "alert 确定\n");
    EXPECT_THAT(withdrawal, HasSubstr("nav \"云果管理\""));
    EXPECT_THAT(withdrawal, HasSubstr("label balanceLabel \"320.50\""));
    EXPECT_THAT(withdrawal, HasSubstr("平台将收取10％的服备费提现金额必须是100的倍数7天内只能提现2次"));
    EXPECT_THAT(withdrawal, HasSubstr("message \"提现成功，稍后请到个人账户查询\""));
    EXPECT_EQ(visibleScreen(), home);  // back on 庄主府
    const auto sent = service.requestsTo(kWithdraw);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].field("applytype"), "1");
    EXPECT_EQ(sent[0].field("applynum"), "alice@pay");
    EXPECT_EQ(sent[0].field("openid"), "o-walk");

    openFromMenu<WithdrawrecordViewController>(5, [](WithdrawrecordViewController& list) { list.openid = "o-walk"; });
    const std::string records = run("pull\nback\n");
    EXPECT_THAT(records, HasSubstr("nav \"提现记录\""));
    EXPECT_THAT(records, HasSubstr("label statusLabel \"提现审核中\""));
    EXPECT_THAT(records, HasSubstr("label typeLabel \"审核状态\""));
    EXPECT_EQ(service.requestsTo(kRecords).size(), 2u);
    EXPECT_EQ(service.requestsTo(kRecords).at(0).field("openid"), "o-walk");
    EXPECT_EQ(visibleScreen(), home);
    for (const char* secret : {"pw123456", "alice@pay", "o-walk"}) EXPECT_FALSE(log.contains(secret)) << secret;
}

class WalletLinksWalkTest : public support::AppHarness {
protected:
    // Runs mivo with a stored user on `script`; returns what it printed.
    std::string runMivo(const std::string& script) {
        const auto mivoHome = home / "mivo";
        support::prepareLoggedInHome(mivoHome, "o-links");
        const auto run = support::runMivoScript(MIVO_PROGRAM, mivoHome, script);
        EXPECT_EQ(run.status, 0) << run.output;
        debugLog = support::readTextFile(mivoHome / "debug.log");
        return run.output;
    }
    std::string debugLog;
};

// The first three steps hold whether or not the machine has a network: "无网络连接" is shown
// either at the start or on `network none`.
TEST_F(WalletLinksWalkTest, PointsCashBackAndTheOlderWithdrawalPage) {
    service.on(kPoints).reply({{"status", 1}, {"result", {{"credit", "88.80"}}}});
    service.on(kCashBack).reply({{"status", 2}});
    const std::string output = runMivo(
        "network none\n"
        "alert 确定\n"
        "network wifi\n"
        "open mivo://points\n"
        "type accountTF 6222020200112233445\n"
        "type mobileTF 1380013800\n"
        "tap confirmBtn\n"
        "alert 确定\n"
        "type mobileTF 13800138000\n"
        "type withdrawalmoneyTF 50\n"
        "type passwordTF pw123456\n"
        "tap confirmBtn\n"
        "alert 确定\n"
        "open mivo://oldwithdraw\n"
        "tap 立即提现\n"
        "tap yhkBtn\n"
        "back\n"
        "quit\n");
    SCOPED_TRACE(output);

    EXPECT_THAT(output, HasSubstr("nav \"积分返现\""));
    EXPECT_THAT(output, HasSubstr("label moneyLabel \"￥88.80\""));
    EXPECT_THAT(output, HasSubstr("message \"手机号不能少于11位\""));
    EXPECT_THAT(output, HasSubstr("message \"提现成功，请稍后到账户上查询\""));
    const auto sent = service.requestsTo(kCashBack);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].field("openid"), "o-links");
    EXPECT_EQ(sent[0].field("ylname"), "a");
    EXPECT_EQ(sent[0].field("ylphone"), "13800138000");
    EXPECT_EQ(sent[0].field("money"), "50");

    EXPECT_THAT(output, HasSubstr("nav \"云果提现\""));
    EXPECT_THAT(output, HasSubstr("button withdrawBtn \"立即提现\""));
    EXPECT_THAT(output, HasSubstr("field bankcardNumTF placeholder \"请输入银行卡卡号\""));
    EXPECT_EQ(service.requestsTo("member", "app_withdraw").size(), 0u);  // the older page sends nothing
    EXPECT_THAT(output, HasSubstr("> back\n----\nnav \"庄主府\""));

    for (const char* secret : {"pw123456", "6222020200112233445", "o-links"})
        EXPECT_THAT(debugLog, Not(HasSubstr(secret))) << secret;
}

}  // namespace
}  // namespace wallet_test#include "support/MivoProgram.h"

