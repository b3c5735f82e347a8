#pragma once
// 我的好友: two tab buttons, 我的好友 and 查找好友, over two panes: the friends pane, always the same
// empty state, and the search pane with a field for the other owner's fruit number and a search
// button that only checks the field is not empty. The screen sends no request. Nothing in the
// application opens it: the link mivo://friends shows it (MyFriendViewController::inClosableStack).
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TextField.h"
#include "kit/ui/ViewController.h"

#include <memory>

class MyFriendViewController;

// The friends pane: the picture "myfriendview" and "您还没有好友哦，赶快去添加吧".
class MyFriendBtnView : public kit::ui::View {
public:
    explicit MyFriendBtnView(const kit::ui::Rect& frame);
    std::weak_ptr<MyFriendViewController> delegate;  // not used by the pane

private:
    void getUI();
};

// The search pane: the field "请输入对方的水果号" and the search button (image "findBtn").
class FindFriendBtnView : public kit::ui::View {
public:
    explicit FindFriendBtnView(const kit::ui::Rect& frame);
    std::weak_ptr<MyFriendViewController> delegate;  // presents the pane's alert
    std::shared_ptr<kit::ui::TextField> textTF;
    std::shared_ptr<kit::ui::Button> findBtn;

    // An empty field: the question "请输入对方的水果号" ("确定", "取消"); any text: nothing.
    void findButton();
    void touchesBegan() override;

private:
    void getUI();
};

class MyFriendViewController : public kit::ui::ViewController {
public:
    std::shared_ptr<kit::ui::Button> myFriend;
    std::shared_ptr<kit::ui::Button> findFriend;
    double top = 0;  // the tab buttons' height

    void viewDidLoad() override;
    // The panes, made on first use below the tab buttons and added to the view.
    std::shared_ptr<MyFriendBtnView> friendView();
    std::shared_ptr<FindFriendBtnView> findView();
    void friendBtn();
    void findButton();
    // A touch below the tabs lands on the pane on show: the search pane gives up the keyboard.
    void touchesBegan() override;

    // The screen in a navigation stack of its own whose bar button "返回" closes it.
    static std::shared_ptr<kit::ui::ViewController> inClosableStack();

private:
    std::shared_ptr<MyFriendBtnView> friendView_;
    std::shared_ptr<FindFriendBtnView> findView_;
};
