// 我的好友, reached by its link: two tabs over two panes; the search only checks its field.
#include "centre/CentreFixture.h"

#include "centre/MyFriendViewController.h"

namespace centre_test {
namespace {

// Each test starts the app, opens the friends screen through the link command and keeps it in
// `page`. If the link shows some other screen, the cast gives null and the assertion stops set-up
// with the screen text.
class FriendsTest : public CentreFixture {
protected:
    void SetUp() override {
        start();
        command("open mivo://friends");
        page = std::dynamic_pointer_cast<MyFriendViewController>(visibleScreen());
        ASSERT_TRUE(page) << screenText();
    }
    std::shared_ptr<MyFriendViewController> page;
};

// The friends tab is the default: its button is selected and orange, and its empty pane shows. The
// search field `textTF` is not in the screen text, so the find pane is not showing.
TEST_F(FriendsTest, TheFriendsTabShowsTheEmptyPane) {
    const std::string text = screenText();
    EXPECT_NE(text.find("nav \"我的好友\""), std::string::npos) << text;
    EXPECT_NE(text.find("button myFriend \"我的好友\" [selected]"), std::string::npos) << text;
    EXPECT_NE(text.find("image \"myfriendview\""), std::string::npos) << text;
    EXPECT_NE(text.find("label \"您还没有好友哦，赶快去添加吧\""), std::string::npos) << text;
    EXPECT_EQ(text.find("textTF"), std::string::npos) << text;
    EXPECT_EQ(page->myFriend->backgroundColor, kit::ui::Color::orange());
    EXPECT_EQ(page->friendView()->frame(), (kit::ui::Rect{0, 105, 375, 637}));
}

// This checks only the find tab's own checks. An empty field raises a two-action alert, and a
// filled field passes with no alert and no request.
TEST_F(FriendsTest, AnEmptySearchAsksForTheNumberAndAnyTextDoesNothing) {
    // The count covers requests to every route, so the equality at the end proves that the search
    // for "10086" sent nothing anywhere.
    const auto sentBefore = service.requests().size();
    tap("查找好友");
    EXPECT_TRUE(page->findFriend->selected);
    EXPECT_FALSE(page->myFriend->selected);
    EXPECT_EQ(page->findFriend->backgroundColor, kit::ui::Color::orange());
    EXPECT_EQ(page->myFriend->backgroundColor, kit::ui::Color::white());
    tap("findBtn");
    EXPECT_EQ(alertMessage(), "请输入对方的水果号");
    ASSERT_EQ(alert()->actions().size(), 2u);
    answerAlert("取消");
    type("textTF", "10086");
    tap("findBtn");
    EXPECT_FALSE(alert());
    EXPECT_EQ(service.requests().size(), sentBefore);

    // A touch beside the field, or back to the friends tab: the field gives up the keyboard.
    ASSERT_TRUE(page->findView()->textTF->isFirstResponder());
    // A touch beside the field takes the keyboard from it, and typing into the field gives the
    // keyboard back.
    command("touch");
    EXPECT_FALSE(page->findView()->textTF->isFirstResponder());
    type("textTF", "1");
    EXPECT_TRUE(page->findView()->textTF->isFirstResponder());
    // Going back to the friends tab takes the keyboard from the field and hides the find pane.
    tap("myFriend");
    EXPECT_FALSE(page->findView()->textTF->isFirstResponder());
    EXPECT_TRUE(page->findView()->hidden);
    tap("返回");
    EXPECT_EQ(visibleScreen(), centre());
}

}  // namespace
}  // namespace centre_test
