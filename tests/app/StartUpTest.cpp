/*
 * Checks what the app puts on screen at launch, for each state of the stored defaults and keychain
 * folder. Each test prepares `kit::UserDefaults` or files first, then calls the AppTest
 * `launch()`. It then checks the top screen's type, or the frame and tabs the launch built. The
 * order matters: anything written after `launch()` is not seen by that launch.
 */
#include "app/AppTest.h"

#include "account/LoginViewController.h"
#include "app/MainViewController.h"
#include "app/PZVersionFeaturesViewController.h"
#include "centre/UserViewController.h"
#include "farm/TillageViewController.h"
#include "kit/foundation/AppPaths.h"
#include "kit/foundation/Files.h"
#include "kit/foundation/Keychain.h"
#include "kit/ui/NavigationController.h"
#include "mall/FruitMallViewController.h"
#include "mall/ShopCartViewController.h"
#include "store/FMDBsqlite.h"

#include <typeinfo>

using kit::ui::Color;

namespace {

class StartUpTest : public AppTest {};

TEST_F(StartUpTest, FirstStartShowsTheIntroAndStoresTheFlagFirst) {
    // A fresh test starts with no "firstLaunch" key, which is the only state in which the intro
    // comes up.
    EXPECT_FALSE(kit::UserDefaults::standard().hasKey("firstLaunch"));
    launch();
    EXPECT_TRUE(topScreenAs<PZVersionFeaturesViewController>());

    // The flag is on disk already: a start that ends on the intro skips it the next time.
    launch();
    EXPECT_TRUE(kit::UserDefaults::standard().boolForKey("firstLaunch"));
    EXPECT_TRUE(topScreenAs<LoginViewController>());
}

TEST_F(StartUpTest, LaterStartWithoutAUserShowsTheLoginScreen) {
    // The flag is flushed before `launch()` so the launched app reads it and skips the intro.
    kit::UserDefaults::standard().setBool("firstLaunch", true);
    kit::UserDefaults::standard().synchronize();
    launch();
    EXPECT_TRUE(topScreenAs<LoginViewController>());
}

TEST_F(StartUpTest, TheStartRemovesWhatAnInterruptedKeychainWriteLeft) {
    namespace fs = std::filesystem;
    // The leftover sits in the keychain file's own folder. A file with the same name in documents
    // must survive, so the cleanup is limited to that one folder.
    const fs::path leftover = kit::Keychain::file().parent_path() / ".keychain.plist.Zz90Ab";
    const fs::path elsewhere = kit::AppPaths::documents() / ".keychain.plist.Zz90Ab";
    // Both files must exist before the launch, or the checks after it would prove nothing.
    ASSERT_TRUE(kit::writeFileAtomically(leftover, kit::Bytes{'t', 'o', 'k'}));
    ASSERT_TRUE(kit::writeFileAtomically(elsewhere, kit::Bytes{'m', 'i', 'n', 'e'}));
    launch();
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_TRUE(fs::exists(elsewhere));
}

TEST_F(StartUpTest, AStoredUserRecordEvenUndecodableOpensTheTabFrame) {
    auto& defaults = kit::UserDefaults::standard();
    defaults.setBool("firstLaunch", true);
    // Three bytes that decode to no user still count as a stored user record.
    defaults.setData("usermodel", {0x01, 0x02, 0x03});
    defaults.synchronize();
    launch();

    auto frame = topScreenAs<MainViewController>();
    ASSERT_TRUE(frame);
    // Index 2 is the third entry of `tabs` below, the user screen, so a start with a user lands
    // there.
    EXPECT_EQ(frame->selectedIndex(), 2);
    EXPECT_TRUE(std::dynamic_pointer_cast<UserViewController>(visibleScreen()));

    struct Tab {
        const std::type_info& screen;
        const char* title;
        const char* image;
        const char* selectedImage;
    };
    const Tab tabs[] = {
        {typeid(TillageViewController), "认耕园", "tillage", "tillage_select"},
        {typeid(FruitMallViewController), "水果商城", "fruit", "fruit_select"},
        {typeid(UserViewController), "庄主府", "home", "home_select"},
        {typeid(ShopCartViewController), "购物车", "cart", "cart_select"},
    };
    // The tabs come in the order of `tabs`, and each is a navigation stack holding exactly one
    // root screen.
    ASSERT_EQ(frame->viewControllers().size(), std::size(tabs));
    for (int i = 0; i < static_cast<int>(std::size(tabs)); ++i) {
        SCOPED_TRACE(tabs[i].title);
        auto stack = std::dynamic_pointer_cast<kit::ui::NavigationController>(frame->viewControllers()[i]);
        ASSERT_TRUE(stack);
        ASSERT_EQ(stack->viewControllers().size(), 1u);
        const auto& root = *stack->viewControllers().front();
        EXPECT_TRUE(typeid(root) == tabs[i].screen) << typeid(root).name();
        EXPECT_EQ(root.title, tabs[i].title);
        const auto item = frame->itemForTab(i);
        EXPECT_EQ(item.title, tabs[i].title);
        EXPECT_EQ(item.image, tabs[i].image);
        EXPECT_EQ(item.selectedImage, tabs[i].selectedImage);
        EXPECT_EQ(item.selectedTitleColor, Color::orange());
    }
    // The text dump marks the selected tab, so this checks the same choice as `selectedIndex()`
    // from the outside.
    EXPECT_NE(screenText().find("tab \"庄主府\" [selected]"), std::string::npos) << screenText();
    // The launch also sets up the local cart table.
    EXPECT_TRUE(FMDBsqlite::isTableOK("Cartcommodity"));
}

}  // namespace
