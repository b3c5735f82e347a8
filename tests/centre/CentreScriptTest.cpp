// The owner's centre in the terminal application: mivo, started as a person starts it with a
// stored user, driven by a script against the loopback service of this test.
#include "centre/CentreFixture.h"
#include "support/LoggedInHome.h"
#include "support/MivoProgram.h"

#include "account/UserModel.h"
#include "kit/foundation/AppPaths.h"

#include <gmock/gmock.h>

#include <cstdio>

using testing::HasSubstr;
using testing::Not;

namespace centre_test {
namespace {

// 庄主府 → 我的资料 → save → back → 我的农夫 → 三级 → back → 退出登录. The first three steps hold
// whether or not the machine has a network: "无网络连接" shows at the start or on `network none`.
const char* const kScript = R"(network none
alert 确定
network wifi
row 8
type nikeTF 新昵称
tap confirmBtn
alert 确定
row 3
tap 三级
back
tap 退出登录
alert 确定
quit
)";

class CentreScript : public support::AppHarness {
protected:
    CentreScript() {
        // Images come from the loopback service too (404: the placeholder stays).
        service.on(kCentre).reply(centreAnswer({{"avatar", service.baseAddress() + "/a.png"}}));
        service.on(kProfile).reply({{"result",
                                     {{"member",
                                       {{"realname", "王大"}, {"nickname", "老王"}, {"mobile", "13800138000"},
                                        {"password", "trade-pw-9"}, {"applynum", "ali@pay.cn"}, {"applyname", "王大"},
                                        {"bankname", nullptr}, {"bankusername", nullptr}, {"banknum", nullptr},
                                        {"bankaddress", nullptr}}}}}});
        service.on(kSave).reply({{"status", 200}, {"result", "ok"}});
        service.on(kTeam).handle([](const support::RecordedRequest& r) {
            const Json list = Json::array({{{"nickname", "成员" + r.field("level")}, {"commission_total", "1.5"},
                                            {"agentcount", 2}, {"agenttime", "2024-05-01"}}});
            return support::Answer{.body = Json{{"result", {{"list", list}}}}.dump()};
        });
    }

    std::string runMivo(const std::string& script) {
        const auto mivoHome = home / "mivo";
        support::prepareLoggedInHome(mivoHome, "oid-walk");
        const auto run = support::runMivoScript(MIVO_BINARY, mivoHome, script);
        EXPECT_EQ(run.status, 0) << run.output;
        debugLog = support::readTextFile(mivoHome / "debug.log");
        return run.output;
    }

    std::string debugLog;
};

TEST_F(CentreScript, ProfileSaveTeamAndLogout) {
    const std::string output = runMivo(kScript);
    SCOPED_TRACE(output);

    // The header from the service.
    EXPECT_THAT(output, HasSubstr("label userNameLabel \"老王\""));
    EXPECT_THAT(output, HasSubstr("button credit11 \"私享果:16\""));
    EXPECT_FALSE(service.requestsTo(kCentre).empty());

    // The profile saved with the new nickname and the values the service gave, then back.
    const auto saved = service.requestsTo(kSave);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].field("nickname"), "新昵称");
    EXPECT_EQ(saved[0].field("password"), "trade-pw-9");
    EXPECT_EQ(saved[0].field("applytype"), "1");
    EXPECT_EQ(saved[0].field("openid"), "oid-walk");
    EXPECT_THAT(output, HasSubstr("message \"修改成功\""));

    // The team: level 1 at once, level 3 on its title.
    const auto team = service.requestsTo(kTeam);
    ASSERT_EQ(team.size(), 2u);
    EXPECT_EQ(team[0].field("level"), "1");
    EXPECT_EQ(team[1].field("level"), "3");
    EXPECT_THAT(output, HasSubstr("label earningLabel \"+1.5元\""));
    EXPECT_THAT(output, HasSubstr("label nameLabel \"成员3\""));

    // Logged out: the login screen over the tab frame.
    EXPECT_THAT(output, HasSubstr("> alert 确定\n----\n"));
    EXPECT_THAT(output.substr(output.rfind("> alert 确定")), HasSubstr("phoneLoginBtn"));

    // Nothing secret reached the debug log.
    for (const char* secret : {"oid-walk", "trade-pw-9", "ali@pay.cn"}) EXPECT_THAT(debugLog, Not(HasSubstr(secret)));
}

}  // namespace
}  // namespace centre_test#include "support/MivoProgram.h"

