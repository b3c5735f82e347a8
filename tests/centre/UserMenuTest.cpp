// The owner's-centre tab: its menu opens the orchard lists and the adoption orders without the tab
// bar, and a logout keeps the local tables.
#include "app/AppTest.h"

#include "account/LoginViewController.h"
#include "account/UserModel.h"
#include "app/MainViewController.h"
#include "farm/FrientFruitTreeViewController.h"
#include "farm/MyFruitFoodViewController.h"
#include "farm/MyFruitTreeViewController.h"
#include "farm/UsertillageOrderViewController.h"
#include "store/FMDBsqlite.h"

#include <optional>
#include <string>

namespace {

using Screen = std::shared_ptr<kit::ui::ViewController>;

// The openid a screen of type S was given ("" when S takes none); nullopt for another screen.
template <class S>
std::optional<std::string> openedAs(const Screen& screen) {
    auto opened = std::dynamic_pointer_cast<S>(screen);
    if (!opened) return std::nullopt;
    if constexpr (requires { opened->openid; }) {
        return opened->openid;
    } else {
        return std::string();
    }
}

class UserMenuTest : public AppTest {
protected:
    void SetUp() override {
        frame = launchLoggedIn();
        ASSERT_TRUE(frame);
    }
    std::shared_ptr<MainViewController> frame;
};

TEST_F(UserMenuTest, RowsOpenTheOrchardScreensWithoutTheTabBar) {
    struct Case {
        int row;
        const char* title;
        std::optional<std::string> (*opened)(const Screen&);
        const char* openid;
    };
    const Case cases[] = {
        {0, "我的果树", &openedAs<MyFruitTreeViewController>, "oid-1"},
        {1, "我的果实", &openedAs<MyFruitFoodViewController>, "oid-1"},
        {2, "他人果树", &openedAs<FrientFruitTreeViewController>, "oid-1"},
        {7, "认耕订单", &openedAs<UsertillageOrderViewController>, ""},
    };
    const auto home = visibleScreen();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        command("row " + std::to_string(c.row));
        EXPECT_EQ(c.opened(visibleScreen()), c.openid);
        EXPECT_EQ(visibleScreen()->title, c.title);
        EXPECT_FALSE(frame->isTabBarVisible());
        command("back");
        EXPECT_EQ(visibleScreen(), home);
        EXPECT_TRUE(frame->isTabBarVisible());
    }
    command("row 3");
    EXPECT_EQ(visibleScreen(), home);
}

TEST_F(UserMenuTest, LogoutLeavesTheLocalTablesInPlace) {
    HealthCommdityDetailModel goods;
    goods.cid = "42";
    FMDBsqlite::insertHealthCommodityModel(goods);
    UserInfoModel info;
    info.nickname = "果农";
    FMDBsqlite::openWithTableUserinfo();
    FMDBsqlite::insertwithUserinfoModel(info);

    tap("退出登录");
    answerAlert("确定");
    ASSERT_TRUE(topScreenAs<LoginViewController>());
    EXPECT_FALSE(UserModel::isStored());

    std::size_t cartRows = 0, infoRows = 0;
    FMDBsqlite::selectCommodityModelMySQLCallback([&](const auto& rows) { cartRows = rows.size(); });
    FMDBsqlite::selectWithUserinfoMySQLCallback([&](const auto& rows) { infoRows = rows.size(); });
    EXPECT_EQ(cartRows, 1u);
    EXPECT_EQ(infoRows, 1u);
}

}  // namespace
