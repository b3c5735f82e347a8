#pragma once
// The owner's-centre tab (庄主府): the root screen of tab 2, selected at start; its title comes
// from the tab frame. Its navigation bar carries "修改密码" on the left and "退出登录" on the
// right. A grouped table fills the screen: the header (UserHeadView) with the owner's record and
// balances, thirteen menu rows, and a row naming the owner's inviter.
//
// The header shows the local copy of the owner's record (the Userinfo table) at once; when its
// view loads the screen becomes the network monitor's one handler, so the current network state
// chooses the pull-down header's load: the copy without a network, the service otherwise (and each
// later pull repeats the load chosen last). A service answer replaces the header and the copy, the
// copy in one transaction (FMDBsqlite::replaceTables); a failed or unusable answer keeps both, and
// so does an answer that arrives once the owner who asked is no longer the stored user.
// Without a stored user nothing is sent: the copy is shown.
//
// A tap on the avatar opens the photo picker; the picked picture is decoded and encoded again
// (PNG when the photo's reference names the PNG type, else JPEG at quality 50) and uploaded. A
// picture that cannot be decoded is not sent; a failed upload shows the stored avatar again.
#include "centre/UserHeadView.h"

#include "common/BaseViewController.h"
#include "store/UserInfoModel.h"

#include "kit/ui/ImagePickerController.h"
#include "kit/ui/ProgressOverlay.h"
#include "kit/ui/TableView.h"

#include <array>
#include <memory>
#include <string>

class UserListView;

class UserViewController : public BaseViewController,
                           public kit::ui::TableViewDataSource,
                           public kit::ui::TableViewDelegate,
                           public kit::ui::ImagePickerControllerDelegate {
public:
    // The menu rows' titles and icons.
    static constexpr std::array<const char*, 13> nameArr{"我的果树", "我的果实", "他人果树", "我的农夫", "云果提现",
                                                         "提现记录", "购物订单", "认耕订单", "我的资料", "我的地址",
                                                         "推广佣金", "分享二维码", "分红列表"};
    static constexpr std::array<const char*, 13> imageArr{"guoshu", "renling", "jilu",    "ziliao", "nongfu",
                                                          "shouyi", "jilu",    "jilu",    "ziliao", "renling",
                                                          "ziliao", "ziliao",  "shouyi"};

    std::shared_ptr<kit::ui::TableView> myTV;
    UserInfoModel infoModel;  // what the header shows
    std::weak_ptr<UserListView> userList;  // never set: no screen shows the older grid
    std::shared_ptr<kit::ui::ProgressOverlay> hud;  // the overlay of the last load

    void viewDidLoad() override;
    // The header, made on first use (the table holds it).
    std::shared_ptr<UserHeadView> userHead();

    // Shows the local copy in the header (an empty record when there is none) and ends the
    // pull-down header.
    void gettoSQL();
    // Loads the owner's record from the service (see the top of this file).
    void getUserDate();
    // The pull-down header's load for the network states: the copy / the service; started at once.
    void NotReachable() override;
    void WiFiforPhone() override;

    // Log out: asks "是否退出登录"; "确定" removes the stored user record and the owner's copy
    // (the other local tables stay) and puts a new login screen over the tab frame.
    void backBtn();
    // Pushes the password change with the tab bar hidden.
    void changePasswordBtn();
    // The avatar's tap: the photo picker, presented.
    void headIVAction();

    int numberOfSectionsInTableView(kit::ui::TableView&) override { return 2; }
    int numberOfRowsInSection(kit::ui::TableView&, int section) override;
    std::shared_ptr<kit::ui::TableViewCell> cellForRowAtIndexPath(kit::ui::TableView&, kit::ui::IndexPath) override;
    // The menu rows open their screens (docs/owners-centre.md); the inviter row does nothing.
    void didSelectRowAtIndexPath(kit::ui::TableView&, kit::ui::IndexPath) override;

    void didFinishPickingMediaWithInfo(kit::ui::ImagePickerController& picker,
                                       const kit::ui::ImagePickerInfo& info) override;

    // Pushes `screen` on the tab's stack with the tab bar hidden.
    void push(const std::shared_ptr<kit::ui::ViewController>& screen);

private:
    // Row 11: the share-code address, then the share-code screen.
    void openShareCode();
    // Sets the pull-down header of the table to `load` and starts it.
    void refreshWith(void (UserViewController::*load)());
    void endRefreshing();
    // The header's avatar from the record shown (after a failed upload).
    void showStoredAvatar();

    std::weak_ptr<UserHeadView> userHead_;
    bool sharing_ = false;  // a share-code request is under way
};
