#pragma once
// An older menu of the owner's centre, a grid of twelve buttons; no screen shows it. Each button
// sends clickBtn: with its tag. Tags 0, 6, 8, 9, 10 and 11 push my trees, the cloud-fruit page, my
// data, my orders, the adoption orders and the addresses on the delegate's stack (tab bar hidden,
// no property set); tags 1 to 5 and 7 make the delegate show "研发人员正在开发"; others nothing.
#include "kit/ui/Button.h"
#include "kit/ui/View.h"

#include <memory>
#include <vector>

class UserViewController;

class UserListView : public kit::ui::View {
public:
    explicit UserListView(const kit::ui::Rect& frame);

    std::weak_ptr<UserViewController> delegate;
    std::vector<std::shared_ptr<kit::ui::Button>> buttons;  // by tag

    void clickBtn(kit::ui::Button& sender);
};
