// 认购股权: the load closes the page when the offer is closed or the profile incomplete; a number of
// shares is checked (digits alone, at least 1) and compared exactly with the balance.
#include "centre/SubscribeViewController.h"
#include "wallet/WalletFixture.h"

namespace wallet_test {
namespace {

// Builds the load answer. The guquan is always "12", `noinfo` defaults to 1 and `status` defaults
// to 1, so by default the offer is open and the profile is complete.
Json equity(const Json& credit, const Json& gq, const Json& noinfo = 1, int status = 1) {
    return {{"status", status}, {"result", {{"credit", credit}, {"guquan", "12"}, {"gq", gq}, {"noinfo", noinfo}}}};
}

class SubscribeTest : public WalletFixture {
protected:
    // Registers the load reply before opening a fresh page, so each case sees its own answer.
    void openWith(const Json& load) {
        service.on(kEquity).reply(load);
        auto screen = std::make_shared<SubscribeViewController>();
        screen->openid = "o-me";
        page = open(screen);
    }
    // Types a number and taps the button; returns the alert shown ("" for none).
    std::string subscribe(const std::string& number) {
        type("numTF", number);
        tap("clickBTn");
        const std::string shown = alertMessage();
        // Answers only when an alert is shown, so the next call starts with none.
        if (alert()) answerAlert("确定");
        return shown;
    }

    std::shared_ptr<SubscribeViewController> page;
};

TEST_F(SubscribeTest, LoadShowsTheDataOrClosesThePage) {
    struct Case {
        Json load;
        const char* closing;  // nullptr: the page stays
    };
    // A `gq` of "0" closes the offer. A `noinfo` of 0 or "0", a status of 0, or a body that is not
    // an object sends the user to complete the profile. In this code the closed offer wins when
    // both apply.
    const Case cases[] = {
        {equity("300", "100"), nullptr},
        {equity("300", "0"), "该服务暂时关闭"},
        {equity("300", "0", 0), "该服务暂时关闭"},  // the closed offer first, and only it
        {equity("300", "100", 0), "请到我的资料内进行资料完善"},
        {equity("300", "100", "0"), "请到我的资料内进行资料完善"},
        {equity("300", "100", 1, 0), "请到我的资料内进行资料完善"},
        {Json::array(), "请到我的资料内进行资料完善"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.load.dump());
        openWith(c.load);
        EXPECT_EQ(page->title, "认购股权");
        EXPECT_EQ(service.requestsTo(kEquity).back().field("openid"), "o-me");
        if (!c.closing) {
            EXPECT_FALSE(alert());
            EXPECT_EQ(page->moneyLabel->text, "300");
            EXPECT_EQ(page->guquanLabel->text, "12");
            EXPECT_EQ(page->gqLabel->text, "100");
            continue;
        }
        EXPECT_EQ(alertMessage(), c.closing);
        answerAlert("确定");
        EXPECT_FALSE(alert());  // no second alert
        // Confirming a closing alert pops the page, leaving only the root.
        EXPECT_EQ(nav->viewControllers(), (Stack{root}));
    }
}

TEST_F(SubscribeTest, ANumberIsCheckedAndComparedExactly) {
    struct Case {
        Json credit;
        Json gq;
        const char* number;
        const char* shown;  // "" when sent
    };
    // The number must be digits only and at least 1, so "003" passes and is sent as typed. It then
    // passes only if the balance is at least number × gq. For example, 300 ≥ 3 × 100 passes,
    // 299.99 fails, and 301 < 3 × 100.5 = 301.5 fails. The case 0.999 = 3 × 0.333 must pass, so
    // equality counts as enough.
    const Case cases[] = {
        {"300", "100", "2.5", "认购数量必须为整数"},
        {"300", "100", "3abc", "认购数量必须为整数"},
        {"300", "100", "-5", "认购数量必须为整数"},
        {"300", "100", "0", "认购数量必须为整数"},
        {"300", "100", " 3", "认购数量必须为整数"},
        {"300", "100", "3", ""},
        {"300", "100", "003", ""},
        {"299.99", "100", "3", "您的账户不足认购此股权"},
        {"300.9", "100", "3", ""},
        {"301", "100.5", "3", "您的账户不足认购此股权"},
        {"301.5", "100.5", "3", ""},
        {"0.999", "0.333", "3", ""},
        {"0.998", "0.333", "3", "您的账户不足认购此股权"},
        {300.9, 100.3, "3", ""},
        {"300", "100", "9999999999999999999999999", "您的账户不足认购此股权"},
        // Service values are read with their exponent, as on every screen.
        {"50.00", "1e2", "1", "您的账户不足认购此股权"},
        {"1e3", 100.5, "3", ""},
        {"1e2", "0.5e2", "2", ""},
        {1e3, "1.005e2", "10", "您的账户不足认购此股权"},
        {"1e20", "1", "1", "您的账户不足认购此股权"},  // a balance beyond the largest amount is none
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.credit.dump() + " " + c.gq.dump() + " " + c.number);
        service.clear();
        // Status 7 shows no alert, so an empty message means the request was sent.
        service.on(kSubscribe).reply({{"status", 7}});
        openWith(equity(c.credit, c.gq));
        EXPECT_EQ(subscribe(c.number), c.shown);
        const auto sent = service.requestsTo(kSubscribe);
        // Any alert means the request was refused before sending.
        EXPECT_EQ(sent.size(), *c.shown ? 0u : 1u);
        if (!sent.empty()) {
            EXPECT_EQ(sent[0].field("money"), c.number);  // as typed
            EXPECT_EQ(sent[0].field("openid"), "o-me");
        }
    }
}

TEST_F(SubscribeTest, NothingIsDoneWithoutTheData) {
    // A failed load, a `gq` of "0.00" and a `gq` of "abc" do not close the page. Yet with these,
    // taps neither alert nor send, whether the number is "3" or empty. Unlike "0", "0.00" does not
    // read as a closed offer.
    for (const auto& load : {Json(nullptr), equity("300", "0.00"), equity("300", "abc")}) {
        SCOPED_TRACE(load.dump());
        if (load.is_null()) {
            service.on(kEquity).replyStatus(500);
            auto screen = std::make_shared<SubscribeViewController>();
            screen->openid = "o-me";
            page = open(screen);
        } else {
            openWith(load);
        }
        EXPECT_FALSE(alert());
        EXPECT_EQ(subscribe("3"), "");
        EXPECT_EQ(subscribe(""), "");
    }
    EXPECT_TRUE(service.requestsTo(kSubscribe).empty());
}

TEST_F(SubscribeTest, EveryAnswerOfTheSubscription) {
    struct Case {
        Json answer;
        const char* shown;
        bool back;
    };
    // Status 1 shows 认购成功 and pops the page. Status 0 shows its result text and stays. Status 2
    // shows nothing and stays.
    const Case cases[] = {
        {{{"status", 1}}, "认购成功", true},
        {{{"status", 0}, {"result", "认购已满"}}, "认购已满", false},
        {{{"status", 2}}, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer.dump());
        service.on(kSubscribe).reply(c.answer);
        openWith(equity("300", "100"));
        EXPECT_EQ(subscribe("3"), c.shown);
        EXPECT_EQ(nav->viewControllers(), (c.back ? Stack{root} : Stack{root, page}));
    }
}

TEST_F(SubscribeTest, OneRequestPerTapAndAFailureSaysSo) {
    service.on(kSubscribe).reply({{"status", 2}});
    openWith(equity("300", "100"));
    type("numTF", "3");
    ASSERT_TRUE(tapNow("clickBTn"));
    // The button is disabled while the request is pending, which is why the second `tapNow` fails.
    EXPECT_FALSE(page->clickBTn->enabled);
    EXPECT_FALSE(tapNow("clickBTn"));
    pumpUntilIdle();
    settle();
    EXPECT_EQ(service.requestsTo(kSubscribe).size(), 1u);
    EXPECT_TRUE(page->clickBTn->enabled);

    // An HTTP 500 answer shows a single 网络异常 alert and leaves the button enabled again.
    service.on(kSubscribe).replyStatus(500);
    EXPECT_EQ(subscribe("3"), "网络异常");
    EXPECT_FALSE(alert());
    EXPECT_TRUE(page->clickBTn->enabled);
}

}  // namespace
}  // namespace wallet_test
