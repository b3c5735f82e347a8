// The fruit mall in the terminal application: mivo, started as a person starts it, driven by a
// script against the loopback service of this test; then started again without a network.
#include "MallFixture.h"
#include "support/LoggedInHome.h"
#include "support/MivoProgram.h"

#include "kit/foundation/UserDefaults.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <fstream>

using testing::HasSubstr;
using testing::Not;

namespace malltest {
namespace {

// The first two steps hold whether or not the machine has a network: "无网络连接" is shown either
// at the start or on `network none`.
const char* const kWalk = R"(network none
alert 确定
network wifi
tab 1
row 0
tap tenBtn
alert 确定
tap 加入购物车
alert 确定
back
network none
alert 确定
quit
)";

const char* const kRestart = R"(network none
alert 确定
tab 1
alert 确定
quit
)";

class MallScript : public MallFixture {
protected:
    MallScript() {
        service.on(kPage).reply(fruitPage(3));
        service.on(kDetail).reply(detailAnswer(fruitGoods({{"maxbuy", "5"}})));
        service.on(kAddCart).reply({{"status", 1}, {"result", "ok"}});
    }

    // Runs mivo on the test's home with a stored user, as a later start after the intro pages.
    std::string runMivo(const std::string& script) {
        const auto mivoHome = home / "mivo";
        support::prepareLoggedInHome(mivoHome, "oid-walk");
        const auto run = support::runMivoScript(MIVO_BINARY, mivoHome, script);
        EXPECT_EQ(run.status, 0) << run.output;
        return run.output;
    }
};

// The screen the output shows after its last command.
std::string lastScreen(const std::string& output) {
    const auto at = output.rfind("\n> ");
    return at == std::string::npos ? output : output.substr(at);
}

TEST_F(MallScript, MallTileTenfoldCartBackThenTheCopyWithoutNetwork) {
    const std::string output = runMivo(kWalk);
    SCOPED_TRACE(output);
    ASSERT_EQ(service.requestsTo(kPage).size(), 1u);
    EXPECT_EQ(service.requestsTo(kPage)[0].field("pageid"), "35");
    ASSERT_EQ(service.requestsTo(kDetail).size(), 1u);
    EXPECT_EQ(service.requestsTo(kDetail)[0].field("id"), "100");

    // ×10 meets the limit of 5; the cart request carries what the field shows.
    EXPECT_THAT(output, HasSubstr("您最多可购买5件"));
    ASSERT_EQ(service.requestsTo(kAddCart).size(), 1u);
    EXPECT_EQ(service.requestsTo(kAddCart)[0].field("total"), "5");
    EXPECT_EQ(service.requestsTo(kAddCart)[0].field("openid"), "oid-walk");
    EXPECT_THAT(output, HasSubstr("添加成功"));

    // Back on the mall without a network: the copy's tiles.
    const std::string last = lastScreen(output.substr(0, output.rfind("\n> quit")));
    EXPECT_THAT(last, HasSubstr("nav \"水果商城\""));
    EXPECT_THAT(last, HasSubstr("label nameLabel \"果0\""));
    EXPECT_THAT(last, HasSubstr("label nameLabel \"果1\""));

    // Started again without a network: the same tiles from the copy, and nothing asked.
    service.clear();
    const std::string again = runMivo(kRestart);
    SCOPED_TRACE(again);
    EXPECT_TRUE(service.requestsTo(kPage).empty());
    const std::string shown = lastScreen(again.substr(0, again.rfind("\n> quit")));
    EXPECT_THAT(shown, HasSubstr("item 0.0\n    image commodityImage \"placeholder\"\n    label nameLabel \"果0\""));
    EXPECT_THAT(shown, HasSubstr("item 0.1\n    image commodityImage \"placeholder\"\n    label nameLabel \"果1\""));
    EXPECT_THAT(shown, Not(HasSubstr("item 0.3")));
    EXPECT_THAT(again, Not(HasSubstr("error:")));
}

}  // namespace
}  // namespace malltest#include "support/MivoProgram.h"

