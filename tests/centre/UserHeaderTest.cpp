// The 庄主府 header: from the service's answer and from the local copy, which is replaced only by
// a whole answer; the network states choose the load.
#include "centre/CentreFixture.h"

#include "account/UserModel.h"

#include "kit/net/Reachability.h"
#include "kit/ui/RefreshControl.h"

namespace centre_test {
namespace {

using kit::net::Reachability;
using kit::net::ReachabilityStatus;

class UserHeaderTest : public CentreFixture {
protected:
    // What the header shows, label by label, in a fixed order.
    std::vector<std::string> shown() const {
        const auto h = head();
        return {h->levelLabel->text,       h->userNameLabel->text,       h->idLabel->text,
                h->timeLabel->text,        h->tillageLabel->text,        h->credit1->currentTitle(),
                h->credit2->currentTitle(), h->credit6->currentTitle(),   h->credit11->currentTitle(),
                h->credit12->currentTitle()};
    }
    std::string inviter() {
        centre()->myTV->revealRow({1, 0});
        auto label = findViewAs<kit::ui::Label>("refereesLabel@1.0");
        return label ? label->text : "(no row)";
    }
    bool refreshing() const {
        auto header = centre()->myTV->refreshHeader();
        return header && header->isRefreshing();
    }
};

TEST_F(UserHeaderTest, TheAnswerFillsTheHeaderAndTheCopy) {
    start();
    EXPECT_EQ(shown(), (std::vector<std::string>{"金牌庄主", "老王", "1024", "2016-05-01", "12.5", "果实:10",
                                                 "云果:20.5", "种子:3", "私享果:16", "股权:100"}));
    EXPECT_EQ(head()->userImage->imageURL(), "http://img/a.png");
    EXPECT_EQ(inviter(), "你的邀请人是:老李");
    EXPECT_FALSE(refreshing());
    ASSERT_EQ(service.requestsTo(kCentre).size(), 1u);
    EXPECT_EQ(service.requestsTo(kCentre)[0].field("openid"), "oid-1");
    const auto copy = copyRows();
    ASSERT_EQ(copy.size(), 1u);
    EXPECT_EQ(copy[0].nickname, "老王");
    EXPECT_EQ(copy[0].allmoney, 12.5);
}

// Numbers shown plain: a whole value without a fraction, a missing one as "0"; a missing balance
// has no value after its name.
TEST_F(UserHeaderTest, PlainNumbersAndMissingMembers) {
    struct Case {
        Json changes;
        std::vector<std::string> dropped;
        std::string id, total, fruit;
    };
    const Case cases[] = {
        {{{"id", "1024"}, {"allmoney", 1024.0}}, {}, "1024", "1024", "果实:10"},
        {{{"id", 7}, {"allmoney", "12.50"}}, {}, "7", "12.5", "果实:10"},
        {{{"allmoney", "abc"}}, {"id", "credit1"}, "0", "0", "果实:"},
        {{{"id", Json::object()}, {"allmoney", Json::array()}, {"credit1", nullptr}}, {}, "0", "0", "果实:"},
    };
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.changes.dump());
        service.on(kCentre).reply(centreAnswer(c.changes, c.dropped));
        command("pull");
        EXPECT_EQ(head()->idLabel->text, c.id);
        EXPECT_EQ(head()->tillageLabel->text, c.total);
        EXPECT_EQ(head()->credit1->currentTitle(), c.fruit);
    }
}

TEST_F(UserHeaderTest, OfflineTheCopyShowsWithoutWhatItDoesNotKeep) {
    start();
    command("network none");
    EXPECT_EQ(alertMessage(), "无网络连接");
    answerAlert("确定");
    EXPECT_EQ(shown(), (std::vector<std::string>{"金牌庄主", "老王", "1024", "2016-05-01", "12.5", "果实:10",
                                                 "云果:20.5", "种子:3", "私享果:", "股权:"}));
    EXPECT_EQ(inviter(), "你的邀请人是:");
    EXPECT_FALSE(refreshing());
    EXPECT_EQ(service.requestsTo(kCentre).size(), 1u);
    // A pull repeats the load chosen last: the copy again.
    command("pull");
    EXPECT_EQ(service.requestsTo(kCentre).size(), 1u);
    EXPECT_EQ(head()->userNameLabel->text, "老王");
}

TEST_F(UserHeaderTest, AFirstStartOfflineWithoutACopyShowsAnEmptyHeader) {
    Reachability::shared().setStatus(ReachabilityStatus::NotReachable);
    start();
    EXPECT_EQ(alertMessage(), "无网络连接");
    EXPECT_EQ(shown(), (std::vector<std::string>{"", "", "0", "", "0", "果实:", "云果:", "种子:", "私享果:", "股权:"}));
    EXPECT_TRUE(service.requestsTo(kCentre).empty());
}

// Whatever goes wrong, the header and the copy keep the last whole record.
TEST_F(UserHeaderTest, AFailedOrUnusableAnswerKeepsHeaderAndCopy) {
    start();
    struct Case {
        const char* name;
        std::function<void(support::LoopbackService&)> answer;
    };
    const Case cases[] = {
        {"500", [](auto& s) { s.on(kCentre).replyStatus(500); }},
        {"not JSON", [](auto& s) { s.on(kCentre).replyRaw("<html>", "text/html"); }},
        {"result a text", [](auto& s) { s.on(kCentre).reply({{"status", 1}, {"result", "忙"}}); }},
        {"member an array", [](auto& s) { s.on(kCentre).reply({{"result", {{"member", Json::array()}}}}); }},
        {"no member", [](auto& s) { s.on(kCentre).reply({{"result", {{"level", {{"levelname", "x"}}}}}}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.answer(service);
        command("pull");
        EXPECT_FALSE(refreshing());
        EXPECT_FALSE(alert());  // a load the screen started by itself says nothing
        EXPECT_EQ(head()->userNameLabel->text, "老王");
        const auto copy = copyRows();
        ASSERT_EQ(copy.size(), 1u);
        EXPECT_EQ(copy[0].nickname, "老王");
    }
}

TEST_F(UserHeaderTest, OverlappingLoadsLeaveOneRow) {
    start();
    service.on(kCentre).reply(centreAnswer({{"nickname", "小王"}}));
    centre()->getUserDate();
    centre()->getUserDate();
    settle();
    EXPECT_EQ(service.requestsTo(kCentre).size(), 3u);
    const auto copy = copyRows();
    ASSERT_EQ(copy.size(), 1u);
    EXPECT_EQ(copy[0].nickname, "小王");
}

TEST_F(UserHeaderTest, TheNetworkStatesChooseTheLoad) {
    struct Case {
        ReachabilityStatus status;
        const char* logLine;
        std::size_t requests;  // to the service, after the first load
        const char* message;
    };
    const Case cases[] = {
        {ReachabilityStatus::Unknown, "未识别的网络", 0, "未识别网络"},
        {ReachabilityStatus::NotReachable, "无连接", 0, "无网络连接"},
        {ReachabilityStatus::ReachableViaWWAN, "4g网络", 1, ""},
        {ReachabilityStatus::ReachableViaWiFi, "wifi网络", 1, ""},
    };
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logLine);
        service.clear();
        log.clear();
        Reachability::shared().setStatus(c.status);
        settle();
        EXPECT_TRUE(log.contains(c.logLine)) << log.text();
        EXPECT_EQ(service.requestsTo(kCentre).size(), c.requests);
        EXPECT_EQ(alertMessage(), c.message);
        if (alert()) answerAlert("确定");
        EXPECT_FALSE(refreshing());
    }
}

TEST_F(UserHeaderTest, WithoutAStoredUserNothingIsSentAndTheCopyShows) {
    start();
    UserModel::remove();
    service.clear();
    command("network wwan");
    command("pull");
    EXPECT_TRUE(service.requestsTo(kCentre).empty());
    EXPECT_EQ(head()->userNameLabel->text, "老王");  // the copy
    EXPECT_FALSE(refreshing());
}

// After a logout the next owner, offline, sees nothing of the one before.
TEST_F(UserHeaderTest, AfterALogoutAnotherOwnerOfflineSeesAnEmptyHeader) {
    start();
    tap("退出登录");
    answerAlert("确定");
    Reachability::shared().setStatus(ReachabilityStatus::NotReachable);
    start("oid-2");
    EXPECT_EQ(head()->userNameLabel->text, "");
    EXPECT_EQ(head()->credit1->currentTitle(), "果实:");
    EXPECT_TRUE(service.requestsTo(kCentre).size() == 1u);  // only the first owner's load
}

// A load still under way when the logout is confirmed: its answer comes after the logout and is
// dropped, so the copy stays empty for the next owner.
TEST_F(UserHeaderTest, AnAnswerArrivingAfterTheLogoutWritesNothing) {
    start();
    service.on(kCentre).reply(centreAnswer({{"nickname", "晚到的老王"}}));
    centre()->getUserDate();  // sent; its answer waits for the run loop
    centre()->backBtn();
    answerAlert("确定");
    EXPECT_EQ(service.requestsTo(kCentre).size(), 2u) << "the late load was answered";
    EXPECT_TRUE(log.contains("答复已丢弃")) << log.text();
    EXPECT_TRUE(copyRows().empty());

    Reachability::shared().setStatus(ReachabilityStatus::NotReachable);
    start("oid-2");
    EXPECT_EQ(head()->userNameLabel->text, "");
    EXPECT_EQ(head()->credit2->currentTitle(), "云果:");
}

}  // namespace
}  // namespace centre_test
