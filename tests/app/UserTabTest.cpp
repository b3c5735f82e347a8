/*
 * Tests the user tab of a logged-in start: logout behind a confirm alert, and the change-password
 * screen pushed without the tab bar.
 */
#include "app/AppTest.h"

#include "account/ChangePasswordViewController.h"
#include "account/LoginViewController.h"
#include "account/UserModel.h"
#include "app/MainViewController.h"

namespace {

class UserTabTest : public AppTest {
protected:
    void SetUp() override {
        // Each test starts on the tab frame that `launchLoggedIn()` returns.
        frame = launchLoggedIn();
        ASSERT_TRUE(frame);
    }
    std::shared_ptr<MainViewController> frame;
};

TEST_F(UserTabTest, LogoutAsksThenRemovesTheUserAndShowsTheLoginScreen) {
    tap("退出登录");
    EXPECT_EQ(alertMessage(), "是否退出登录");
    // Cancelling leaves the frame on top and keeps the user stored.
    answerAlert("取消");
    EXPECT_EQ(topScreen(), frame);
    EXPECT_TRUE(UserModel::isStored());

    tap("退出登录");
    answerAlert("确定");
    EXPECT_TRUE(topScreenAs<LoginViewController>());
    // The defaults are read again from disk so the check sees what logout wrote, and logout keeps
    // "firstLaunch" so the intro does not return.
    kit::UserDefaults::standard().reload();
    EXPECT_FALSE(UserModel::isStored());
    EXPECT_TRUE(kit::UserDefaults::standard().boolForKey("firstLaunch"));
}

TEST_F(UserTabTest, ChangePasswordIsPushedWithoutTheTabBar) {
    tap("修改密码");
    EXPECT_TRUE(std::dynamic_pointer_cast<ChangePasswordViewController>(visibleScreen()));
    EXPECT_FALSE(frame->isTabBarVisible());
    command("back");
    EXPECT_TRUE(frame->isTabBarVisible());
}

}  // namespace
