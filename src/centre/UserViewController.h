#pragma once
// The owner's-centre tab (庄主府): the root screen of tab 2, selected at start; its title comes
// from the tab frame. Its navigation bar carries "修改密码" on the left and "退出登录" on the
// right. When its view loads it becomes the network-reachability monitor's one handler and
// restarts monitoring, so it hears the current state at once. Its menu (the first section of its
// table) opens my trees, my fruit, friends' trees and my adoption orders, pushed without the tab bar.
#include "common/BaseViewController.h"
#include "kit/ui/TableView.h"

#include <array>
#include <memory>

class UserViewController : public BaseViewController,
                           public kit::ui::TableViewDataSource,
                           public kit::ui::TableViewDelegate {
public:
    // The menu rows' titles and icons.
    static constexpr std::array<const char*, 13> nameArr{"我的果树", "我的果实", "他人果树", "我的农夫", "云果提现",
                                                         "提现记录", "购物订单", "认耕订单", "我的资料", "我的地址",
                                                         "推广佣金", "分享二维码", "分红列表"};
    static constexpr std::array<const char*, 13> imageArr{"guoshu", "renling", "jilu",    "ziliao", "nongfu",
                                                          "shouyi", "jilu",    "jilu",    "ziliao", "renling",
                                                          "ziliao", "ziliao",  "shouyi"};

    std::shared_ptr<kit::ui::TableView> myTV;

    void viewDidLoad() override;
    // Log out: asks "是否退出登录"; "确定" removes the stored user record (the local tables stay)
    // and puts a new login screen over the tab frame.
    void backBtn();
    // Pushes the password change with the tab bar hidden.
    void changePasswordBtn();

    int numberOfRowsInSection(kit::ui::TableView&, int) override { return static_cast<int>(nameArr.size()); }
    std::shared_ptr<kit::ui::TableViewCell> cellForRowAtIndexPath(kit::ui::TableView&, kit::ui::IndexPath) override;
    // Rows 0, 1, 2 and 7 open the orchard lists and the adoption orders.
    void didSelectRowAtIndexPath(kit::ui::TableView&, kit::ui::IndexPath) override;

private:
    // Pushes `screen` on the tab's stack with the tab bar hidden.
    void push(const std::shared_ptr<kit::ui::ViewController>& screen);
};
