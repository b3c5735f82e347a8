#pragma once
// The owner's-centre header (242 points high, the table's header view): the avatar, the nickname,
// the owner's number, level, registration time and total, and the balance buttons.
//
// Wiring of the buttons (docs/owners-centre.md): each sends clickBtn: with its tag —
//   credit1 "果实" 1, credit2 "云果" 2, credit6 "种子" 3, credit12 "股权" 4, credit11 "私享果" 5,
//   subscribeBtn "认购股权" 7;
// tags 4 and 7 open the equity subscription, the others do nothing. The scan button
// (scanButton, image "scan") sends scanBtn: and opens the code scanner.
#include "store/UserInfoModel.h"

#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"

#include <memory>
#include <string>

class UserViewController;

class UserHeadView : public kit::ui::View {
public:
    static constexpr double kHeight = 242;
    static constexpr int kEquityTag = 4;
    static constexpr int kSubscribeTag = 7;

    explicit UserHeadView(const kit::ui::Rect& frame);

    std::shared_ptr<kit::ui::ImageView> userImage;
    std::shared_ptr<kit::ui::Label> userNameLabel;
    std::shared_ptr<kit::ui::Label> idLabel;
    std::shared_ptr<kit::ui::Label> levelLabel;
    std::shared_ptr<kit::ui::Label> timeLabel;
    std::shared_ptr<kit::ui::Label> tillageLabel;
    std::shared_ptr<kit::ui::Button> credit1;   // 果实
    std::shared_ptr<kit::ui::Button> credit2;   // 云果
    std::shared_ptr<kit::ui::Button> credit6;   // 种子
    std::shared_ptr<kit::ui::Button> credit11;  // shows the private fruit, credit16
    std::shared_ptr<kit::ui::Button> credit12;  // shows the equity, guquan
    std::shared_ptr<kit::ui::Button> subscribeBtn;
    std::shared_ptr<kit::ui::Button> scanButton;

    std::weak_ptr<UserViewController> delegate;
    UserInfoModel usermodel;

    // Keeps the record and fills the header from it; the avatar by its address ("placeholder"
    // until it arrives).
    void setUsermodel(const UserInfoModel& model);
    // Tags 4 and 7: pushes the equity subscription with the stored user's openid on the
    // delegate's stack, without the tab bar.
    void clickBtn(kit::ui::Button& sender);
    // Pushes the code scanner, given the scan-frame settings of this screen size.
    void scanBtn(kit::ui::Button& sender);

    // A value shown as a plain number: read as a double, whole values without a fraction (1024,
    // 12.5); "0" for a missing or unreadable one.
    static std::string plainNumber(const kit::Json& value);

private:
    void awakeFromNib();
};
