// The owner's-centre tab: its menu opens its screens without the tab bar, each with exactly the
// properties listed; the header's tags 4 and 7 open the equity subscription; a logout keeps the
// local tables but the owner's copy.
#include "centre/CentreFixture.h"

#include "account/LoginViewController.h"
#include "account/UserModel.h"
#include "centre/CloudFruitViewController.h"
#include "centre/CodeScanViewController.h"
#include "centre/MyCommissionViewController.h"
#include "centre/MyDateViewController.h"
#include "centre/MyFarmerViewController.h"
#include "centre/ShareCodeViewController.h"
#include "centre/SharebonusViewController.h"
#include "centre/SubscribeViewController.h"
#include "centre/UserListView.h"
#include "centre/WithdrawrecordViewController.h"
#include "farm/FrientFruitTreeViewController.h"
#include "farm/MyFruitFoodViewController.h"
#include "farm/MyFruitTreeViewController.h"
#include "farm/UsertillageOrderViewController.h"
#include "order/MyOrderViewController.h"
#include "order/UserAddressListViewController.h"

#include <optional>
#include <string>

namespace centre_test {
namespace {

using Screen = std::shared_ptr<kit::ui::ViewController>;

// What a screen of type S was given: its openid ("" when S takes none; the address list's
// `comefor`, the share code's `url`); nullopt for another screen.
template <class S>
std::optional<std::string> openedAs(const Screen& screen) {
    // The cast fails for any other screen type, which reports nullopt rather than "".
    auto opened = std::dynamic_pointer_cast<S>(screen);
    if (!opened) return std::nullopt;
    // Checked at compile time in this order, so a type with openid reports openid even when it
    // also has comefor or url. A type with none of the three reports "".
    if constexpr (requires { opened->openid; }) {
        return opened->openid;
    } else if constexpr (requires { opened->comefor; }) {
        return opened->comefor;
    } else if constexpr (requires { opened->url; }) {
        return opened->url;
    } else {
        return std::string();
    }
}

// The share code answer is registered before start, so row 11 finds its URL on the first request.
class UserMenuTest : public CentreFixture {
protected:
    void SetUp() override {
        service.on(kShareCode).reply({{"status", 1}, {"result", "http://img/qr.png"}});
        start();
    }
};

TEST_F(UserMenuTest, RowsOpenTheirScreensWithoutTheTabBar) {
    struct Case {
        int row;
        const char* title;
        // An openedAs instantiation, which checks the screen's type and what it was given in one
        // call.
        std::optional<std::string> (*opened)(const Screen&);
        const char* given;
    };
    const Case cases[] = {
        {0, "我的果树", &openedAs<MyFruitTreeViewController>, "oid-1"},
        {1, "我的果实", &openedAs<MyFruitFoodViewController>, "oid-1"},
        {2, "他人果树", &openedAs<FrientFruitTreeViewController>, "oid-1"},
        {3, "我的农夫", &openedAs<MyFarmerViewController>, "oid-1"},
        {4, "云果管理", &openedAs<CloudFruitViewController>, ""},
        {5, "提现记录", &openedAs<WithdrawrecordViewController>, "oid-1"},
        {6, "购物订单", &openedAs<MyOrderViewController>, ""},
        {7, "认耕订单", &openedAs<UsertillageOrderViewController>, ""},
        {8, "我的资料", &openedAs<MyDateViewController>, ""},
        {9, "地址管理", &openedAs<UserAddressListViewController>, ""},
        {10, "", &openedAs<MyCommissionViewController>, "oid-1"},  // the commission list has no title
        {11, "", &openedAs<ShareCodeViewController>, "http://img/qr.png"},
        {12, "分红列表", &openedAs<SharebonusViewController>, "oid-1"},
    };
    const auto home = visibleScreen();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        // "row N" selects row N of section 0. Each row must push without the tab bar, and back
        // must restore the same home screen with the tab bar.
        command("row " + std::to_string(c.row));
        EXPECT_EQ(c.opened(visibleScreen()), c.given);
        EXPECT_EQ(visibleScreen()->title, c.title);
        EXPECT_FALSE(frame->isTabBarVisible());
        command("back");
        EXPECT_EQ(visibleScreen(), home);
        EXPECT_TRUE(frame->isTabBarVisible());
    }
    // Across all thirteen rows, the share code is asked for once only, addressed to the owner's
    // openid.
    ASSERT_EQ(service.requestsTo(kShareCode).size(), 1u);
    EXPECT_EQ(service.requestsTo(kShareCode)[0].field("to"), "oid-1");

    // Section 1 row 0 is the inviter row, and selecting it pushes nothing.
    command("row 0 1");  // the inviter row
    EXPECT_EQ(visibleScreen(), home);
}

TEST_F(UserMenuTest, TheRowsShowTheirTitlesAndIconsAndTheInviter) {
    for (std::size_t row = 0; row < UserViewController::nameArr.size(); ++row) {
        SCOPED_TRACE(row);
        centre()->myTV->revealRow({0, static_cast<int>(row)});
        const std::string at = "@0." + std::to_string(row);
        auto name = findViewAs<kit::ui::Label>("nameLabel" + at);
        auto icon = findViewAs<kit::ui::ImageView>("imageIV" + at);
        ASSERT_TRUE(name && icon) << screenText();
        EXPECT_EQ(name->text, UserViewController::nameArr[row]);
        EXPECT_EQ(icon->image.name, UserViewController::imageArr[row]);
    }
    centre()->myTV->revealRow({1, 0});
    auto inviter = findViewAs<kit::ui::Label>("refereesLabel@1.0");
    ASSERT_TRUE(inviter);
    EXPECT_EQ(inviter->text, "你的邀请人是:老李");
}

TEST_F(UserMenuTest, HeaderTagsFourAndSevenOpenTheSubscriptionAndTheScanButtonTheScanner) {
    const auto home = visibleScreen();
    // These balance buttons carry tags other than 4 and 7, so tapping them leaves home on top.
    for (const char* button : {"credit1", "credit2", "credit6", "credit11"}) {
        SCOPED_TRACE(button);
        tap(button);
        EXPECT_EQ(visibleScreen(), home);
    }
    for (const char* button : {"credit12", "subscribeBtn"}) {
        SCOPED_TRACE(button);
        tap(button);
        EXPECT_EQ(openedAs<SubscribeViewController>(visibleScreen()), "oid-1");
        EXPECT_EQ(visibleScreen()->title, "认购股权");
        EXPECT_FALSE(frame->isTabBarVisible());
        command("back");
    }
    // The tags themselves are checked after the taps: credit12 carries 4 and subscribeBtn carries
    // 7.
    EXPECT_EQ(head()->credit12->tag, 4);
    EXPECT_EQ(head()->subscribeBtn->tag, 7);
    // Any other tag does nothing, whatever button carries it.
    for (int tag : {0, 1, 2, 3, 5, 6, 8, 9}) {
        // A fresh button, never placed in the header. clickBtn acts on its tag alone.
        kit::ui::Button other;
        other.tag = tag;
        head()->clickBtn(other);
        settle();
        EXPECT_EQ(visibleScreen(), home) << tag;
    }

    tap("scanButton");
    auto scanner = std::dynamic_pointer_cast<CodeScanViewController>(visibleScreen());
    ASSERT_TRUE(scanner);
    // The scanner opens with its centre raised by 60.
    EXPECT_EQ(scanner->style.centerUpOffset, 60);
    EXPECT_FALSE(frame->isTabBarVisible());
}

// The older grid no screen shows: six buttons open screens, six others ask for patience.
TEST_F(UserMenuTest, TheOlderGridOpensSomeScreensAndAsksForPatienceOnOthers) {
    // Built directly, since no screen shows this grid. Its delegate is the centre screen, which
    // does the pushing.
    auto grid = std::make_shared<UserListView>(kit::ui::Rect{0, 0, 375, 300});
    grid->delegate = centre();
    const auto home = visibleScreen();
    struct Case {
        int tag;
        std::optional<std::string> (*opened)(const Screen&);
    };
    const Case opens[] = {
        {0, &openedAs<MyFruitTreeViewController>},      {6, &openedAs<CloudFruitViewController>},
        {8, &openedAs<MyDateViewController>},           {9, &openedAs<MyOrderViewController>},
        {10, &openedAs<UsertillageOrderViewController>}, {11, &openedAs<UserAddressListViewController>},
    };
    for (const auto& c : opens) {
        SCOPED_TRACE(c.tag);
        // buttons.at throws if the grid has fewer buttons than the tag asks for.
        grid->clickBtn(*grid->buttons.at(c.tag));
        settle();
        // "" means each screen is of the expected type with its property empty, or has none of the
        // three.
        EXPECT_EQ(c.opened(visibleScreen()), "");  // no property set
        EXPECT_FALSE(frame->isTabBarVisible());
        command("back");
    }
    // The remaining six tags only alert and leave home on top.
    for (int tag : {1, 2, 3, 4, 5, 7}) {
        SCOPED_TRACE(tag);
        grid->clickBtn(*grid->buttons.at(tag));
        settle();
        EXPECT_EQ(alertMessage(), "研发人员正在开发");
        answerAlert("确定");
        EXPECT_EQ(visibleScreen(), home);
    }
}

TEST_F(UserMenuTest, LogoutEmptiesTheOwnersCopyButLeavesTheOtherTablesInPlace) {
    // A goods row in the local commodity table shows that logout leaves tables other than the
    // owner's copy.
    HealthCommdityDetailModel goods;
    goods.cid = "42";
    FMDBsqlite::insertHealthCommodityModel(goods);
    ASSERT_EQ(copyRows().size(), 1u);  // the first load's

    tap("退出登录");
    // Cancelling keeps both the stored user and the copy.
    answerAlert("取消");
    EXPECT_TRUE(UserModel::isStored());
    EXPECT_EQ(copyRows().size(), 1u);

    tap("退出登录");
    answerAlert("确定");
    ASSERT_TRUE(topScreenAs<LoginViewController>());
    EXPECT_FALSE(UserModel::isStored());

    std::size_t cartRows = 0;
    // The callback delivers the commodity rows. One row means the goods inserted above survived
    // the logout.
    FMDBsqlite::selectCommodityModelMySQLCallback([&](const auto& rows) { cartRows = rows.size(); });
    EXPECT_EQ(cartRows, 1u);
    EXPECT_EQ(copyRows().size(), 0u);
}

}  // namespace
}  // namespace centre_test
