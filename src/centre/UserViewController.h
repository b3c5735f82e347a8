#pragma once
// The owner's-centre tab (庄主府): the root screen of tab 2, selected at start; its title comes
// from the tab frame. Its navigation bar carries "修改密码" on the left and "退出登录" on the
// right. When its view loads it becomes the network-reachability monitor's one handler and
// restarts monitoring, so it hears the current state at once.
#include "common/BaseViewController.h"
#include "kit/net/Reachability.h"

class UserViewController : public BaseViewController {
public:
    void viewDidLoad() override;
    // Log out: asks "是否退出登录"; "确定" removes the stored user record (the local tables stay)
    // and puts a new login screen over the tab frame.
    void backBtn();
    // Pushes the password change with the tab bar hidden.
    void changePasswordBtn();

private:
    void networkStatusChanged(kit::net::ReachabilityStatus status);
};
