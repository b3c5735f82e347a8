/*
 * Runs the owner's centre: a grouped table with the header view, a menu section and an inviter
 * row, plus bar buttons for logging out and changing the password. The header is first filled from
 * the stored Userinfo copy. NotReachable and WiFiforPhone install a pull-down header that either
 * rereads that copy or asks the service and replaces the copy. Menu rows push other screens, and
 * the share-code row first fetches an address. Tapping the avatar picks a photo that shows at once
 * and is uploaded, with the header falling back to the stored avatar if the upload fails.
 */
#include "centre/UserViewController.h"

#include "centre/CloudFruitViewController.h"
#include "centre/MyCommissionViewController.h"
#include "centre/MyDateViewController.h"
#include "centre/MyFarmerViewController.h"
#include "centre/ShareCodeViewController.h"
#include "centre/SharebonusViewController.h"
#include "centre/UserListCells.h"
#include "centre/WithdrawrecordViewController.h"

#include "account/ChangePasswordViewController.h"
#include "account/LoginViewController.h"
#include "account/UserModel.h"
#include "common/RequestFailure.h"
#include "common/RootPresentation.h"
#include "farm/FrientFruitTreeViewController.h"
#include "farm/MyFruitFoodViewController.h"
#include "farm/MyFruitTreeViewController.h"
#include "farm/UsertillageOrderViewController.h"
#include "order/MyOrderViewController.h"
#include "order/UserAddressListViewController.h"
#include "service/NetworkTool.h"
#include "store/FMDBsqlite.h"

#include "kit/foundation/Log.h"
#include "kit/image/ImageCodec.h"
#include "kit/ui/AlertController.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/RefreshControl.h"
#include "kit/ui/Window.h"

using kit::ui::AlertAction;
using kit::ui::AlertActionStyle;
using kit::ui::BarButtonItem;

namespace {

// Section 0 holds the menu rows built from nameArr and imageArr; section 1 holds the single
// inviter row.
constexpr int kMenuSection = 0;
constexpr int kInviterSection = 1;

// The owner's copy replaced by `model`'s eleven stored fields, in one transaction.
void replaceCopy(const UserInfoModel& m) {
    // Only these eleven fields are written; toplevename, credit16 and guquan are not among them.
    FMDBsqlite::replaceTables({{"Userinfo", [&m](FMDBsqlite::Rows& rows) {
                                    rows.add({m.levelname, m.avatar, m.nickname, m.credit1, m.credit2, m.credit6,
                                              m.credit7, m.credit9, m.uid, m.createtime, m.allmoney});
                                }}});
}

}  // namespace

void UserViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->backgroundColor = kit::ui::Color::white();
    const auto weak = kit::ui::weakFrom(this);

    myTV = std::make_shared<kit::ui::TableView>(view()->bounds(), kit::ui::TableViewStyle::Grouped);
    myTV->outletName = "myTV";
    myTV->setDataSource(weak);
    myTV->setDelegate(weak);
    view()->addSubview(myTV);
    // userHead_ is weak, so from here on the table's header slot is what keeps the header alive.
    myTV->setTableHeaderView(userHead());
    myTV->registerCell("cell", [] { return std::make_shared<UserListCell>(); });
    myTV->registerCell("refereescell", [] { return std::make_shared<RefereesCell>(); });

    navigationItem.rightBarButtonItem = std::make_shared<BarButtonItem>(BarButtonItem{
        .title = "退出登录", .style = BarButtonItem::Style::Done, .action = [weak](BarButtonItem&) {
            if (auto self = weak.lock()) self->backBtn();
        }});
    navigationItem.leftBarButtonItem = std::make_shared<BarButtonItem>(BarButtonItem{
        .title = "修改密码", .style = BarButtonItem::Style::Done, .action = [weak](BarButtonItem&) {
            if (auto self = weak.lock()) self->changePasswordBtn();
        }});

    // The stored copy fills the header first, so something shows before any network answer.
    gettoSQL();
    watchNetwork();
}

std::shared_ptr<UserHeadView> UserViewController::userHead() {
    // The live header is reused; a new one is made only when none exists or the old one was
    // released.
    if (auto head = userHead_.lock()) return head;
    auto head = std::make_shared<UserHeadView>(
        kit::ui::Rect{0, 0, kit::ui::mainScreenBounds().size.width, UserHeadView::kHeight});
    head->delegate = kit::ui::weakFrom(this);
    // The tap goes on the avatar, which awakeFromNib made able to receive touches.
    head->userImage->addGestureRecognizer(std::make_shared<kit::ui::TapGestureRecognizer>(
        [weak = kit::ui::weakFrom(this)](kit::ui::GestureRecognizer&) {
            if (auto self = weak.lock()) self->headIVAction();
        }));
    userHead_ = head;
    return head;
}

// --- loads ---

void UserViewController::gettoSQL() {
    // infoModel is reset first, so an empty table yields a blank record rather than the previous
    // data.
    infoModel = UserInfoModel{};
    FMDBsqlite::selectWithUserinfoMySQLCallback([this](const std::vector<UserInfoModel>& rows) {
        // With several rows, the last one wins.
        for (const auto& row : rows) infoModel = row;
    });
    userHead()->setUsermodel(infoModel);
    // This also ends a pull-down refresh that ran this load.
    endRefreshing();
}

void UserViewController::getUserDate() {
    const std::string openid = UserModel::storedOpenid();
    if (openid.empty()) {  // logged out under the login screen: nothing to ask for
        gettoSQL();
        return;
    }
    hud = kit::ui::ProgressOverlay::show(*view(), "Loading...");
    const auto weak = kit::ui::weakFrom(this);
    // ended is called by taken and is also handed to answerFor and used as the failure handler, so
    // each of those paths hides the overlay and ends the refresh.
    const auto ended = [weak] {
        auto self = weak.lock();
        if (!self) return;
        if (self->hud) self->hud->hide(true);
        self->endRefreshing();
    };
    const auto taken = [weak, ended](const kit::Json& answer) {
        auto self = weak.lock();
        if (!self) return;
        const kit::Json& result = kit::member(answer, "result");
        // An answer without a member object leaves infoModel, the copy and the header untouched.
        if (result.is_object() && kit::member(result, "member").is_object()) {
            self->infoModel = UserInfoModel::fromCentre(result);
            // The copy is replaced only from a full answer, so a failed load keeps the last good
            // copy for offline use.
            replaceCopy(self->infoModel);
            self->userHead()->setUsermodel(self->infoModel);
            // Only the inviter section is reloaded, because its row is the one that reads
            // infoModel.
            self->myTV->reloadSections({kInviterSection});
        }
        ended();
    };
    // Taken only while the owner who asked is still logged in: after a logout the copy stays empty.
    NetworkTool::getUserInfoOpenid(openid, UserModel::answerFor(openid, taken, ended), ended);
    hud->hide(true);  // at once: the pull-down header shows the load
}

void UserViewController::NotReachable() { refreshWith(&UserViewController::gettoSQL); }

void UserViewController::WiFiforPhone() { refreshWith(&UserViewController::getUserDate); }

void UserViewController::refreshWith(void (UserViewController::*load)()) {
    myTV->setRefreshHeader(std::make_shared<kit::ui::RefreshHeader>([weak = kit::ui::weakFrom(this), load] {
        // load is a member pointer, so one setup serves both the stored-copy load and the network
        // load.
        if (auto self = weak.lock()) ((*self).*load)();
    }));
    // Refreshing begins at once, so installing the header also runs the load.
    myTV->refreshHeader()->beginRefreshing();
}

void UserViewController::endRefreshing() {
    // Does nothing while there is no refresh header, as on the first gettoSQL from viewDidLoad.
    if (myTV && myTV->refreshHeader()) myTV->refreshHeader()->endRefreshing();
}

// --- bar buttons ---

void UserViewController::backBtn() {
    auto alert = kit::ui::AlertController::alertControllerWithTitle("提示", "是否退出登录",
                                                                     kit::ui::AlertControllerStyle::Alert);
    alert->addAction(AlertAction::actionWithTitle("确定", AlertActionStyle::Default,
                                                  [weak = kit::ui::weakFrom(this)](AlertAction&) {
                                                      auto self = weak.lock();
                                                      if (!self) return;
                                                      // The stored login is removed first, then the copy,
                                                      // before the login screen becomes the root.
                                                      UserModel::remove();
                                                      // The next owner must not see this one's copy.
                                                      FMDBsqlite::deleteWithTableName("Userinfo");
                                                      presentAsRoot(*self, std::make_shared<LoginViewController>());
                                                  }));
    alert->addAction(AlertAction::actionWithTitle("取消", AlertActionStyle::Cancel));
    presentViewController(alert, true);
}

void UserViewController::changePasswordBtn() { push(std::make_shared<ChangePasswordViewController>()); }

// --- the table ---

int UserViewController::numberOfRowsInSection(kit::ui::TableView&, int section) {
    // Any section other than the menu has exactly one row.
    return section == kMenuSection ? static_cast<int>(nameArr.size()) : 1;
}

std::shared_ptr<kit::ui::TableViewCell> UserViewController::cellForRowAtIndexPath(kit::ui::TableView& table,
                                                                                 kit::ui::IndexPath path) {
    if (path.section == kInviterSection) {
        // Relies on the registrations in viewDidLoad pairing "refereescell" with RefereesCell and
        // "cell" with UserListCell.
        auto cell = std::static_pointer_cast<RefereesCell>(table.dequeueReusableCellWithIdentifier("refereescell", path));
        cell->refereesLabel->text = "你的邀请人是:" + kit::textOf(infoModel.toplevename);
        return cell;
    }
    auto cell = std::static_pointer_cast<UserListCell>(table.dequeueReusableCellWithIdentifier("cell", path));
    cell->accessoryType = kit::ui::TableViewCellAccessoryType::DisclosureIndicator;
    // The icon and the title are matched by row in imageArr and nameArr.
    cell->imageIV->image = kit::ui::Image::named(imageArr.at(path.row));
    cell->nameLabel->text = nameArr.at(path.row);
    return cell;
}

namespace {

template <class Screen>
std::shared_ptr<Screen> withOpenid() {
    auto screen = std::make_shared<Screen>();
    screen->openid = UserModel::storedOpenid();
    return screen;
}

}  // namespace

void UserViewController::didSelectRowAtIndexPath(kit::ui::TableView& table, kit::ui::IndexPath path) {
    table.deselectRowAtIndexPath(path, true);
    // The inviter row is not a menu item; selecting it only clears the highlight.
    if (path.section != kMenuSection) return;
    // Row numbers are positions in nameArr, so reordering the titles needs the same change here.
    switch (path.row) {
    case 0: push(withOpenid<MyFruitTreeViewController>()); break;
    case 1: push(withOpenid<MyFruitFoodViewController>()); break;
    case 2: push(withOpenid<FrientFruitTreeViewController>()); break;
    case 3: push(withOpenid<MyFarmerViewController>()); break;
    case 4: push(std::make_shared<CloudFruitViewController>()); break;
    case 5: push(withOpenid<WithdrawrecordViewController>()); break;
    case 6: push(std::make_shared<MyOrderViewController>()); break;
    case 7: push(std::make_shared<UsertillageOrderViewController>()); break;
    case 8: push(std::make_shared<MyDateViewController>()); break;
    case 9: push(std::make_shared<UserAddressListViewController>()); break;
    case 10: push(withOpenid<MyCommissionViewController>()); break;
    case 11: openShareCode(); break;
    case 12: push(withOpenid<SharebonusViewController>()); break;
    default: break;
    }
}

void UserViewController::openShareCode() {
    if (sharing_) return;  // the address is on its way
    // Cleared by both the answer and the failure, so a tap is accepted again after either.
    sharing_ = true;
    const auto weak = kit::ui::weakFrom(this);
    NetworkTool::getpromoteWithOpenid(
        UserModel::storedOpenid(),
        [weak](const kit::Json& answer) {
            auto self = weak.lock();
            if (!self) return;
            self->sharing_ = false;
            auto share = std::make_shared<ShareCodeViewController>();
            const kit::Json& result = kit::member(answer, "result");
            // A non-string result gives an empty url.
            share->url = result.is_string() ? result.get<std::string>() : std::string();
            self->push(share);
        },
        failureAlert(*this, [weak] {
            if (auto self = weak.lock()) self->sharing_ = false;
        }));
}

void UserViewController::push(const std::shared_ptr<kit::ui::ViewController>& screen) {
    // Every screen opened from here hides the tab bar; with no navigation controller, nothing is
    // pushed.
    screen->hidesBottomBarWhenPushed = true;
    if (auto navigation = navigationController()) navigation->pushViewController(screen, true);
}

// --- the avatar ---

void UserViewController::headIVAction() {
    auto picker = std::make_shared<kit::ui::ImagePickerController>();
    picker->sourceType = kit::ui::ImagePickerSourceType::PhotoLibrary;
    // The original image is used, so no editing step is offered.
    picker->allowsEditing = false;
    picker->delegate = kit::ui::weakFrom(this);
    presentViewController(picker, true);
}

void UserViewController::didFinishPickingMediaWithInfo(kit::ui::ImagePickerController& picker,
                                                       const kit::ui::ImagePickerInfo& info) {
    // Holds a shared reference to the picker for the rest of this method.
    auto keep = kit::ui::sharedFrom(&picker);
    std::string error;
    const auto bitmap = kit::image::decodeFile(info.filePath, &error);
    // The format follows the reference address: one containing "PNG" is re-encoded as PNG,
    // anything else as JPEG at quality 50.
    const bool png = info.referenceURL.find("PNG") != std::string::npos;
    const auto data = !bitmap ? std::nullopt : png ? kit::image::encodePNG(*bitmap, &error)
                                                   : kit::image::encodeJPEG(*bitmap, 50, &error);
    const std::string openid = UserModel::storedOpenid();
    // Nothing is shown or sent when decoding or encoding failed or no one is logged in; the log
    // says which.
    if (!data || openid.empty()) {
        kit::log("头像未上传：" + (data ? std::string("没有登录的用户") : error));
        picker.dismissViewController(true);
        return;
    }
    // The picked image shows before the upload is answered; a successful upload has no handler.
    userHead()->userImage->image = info.originalImage;
    const auto weak = kit::ui::weakFrom(this);
    NetworkTool::uploadAvatarWithOpenid(openid, std::string(data->begin(), data->end()), {},
                                        failureAlert(*this, [weak] {
                                            // On failure, the header goes back to the avatar at
                                            // the stored address.
                                            if (auto self = weak.lock()) self->showStoredAvatar();
                                        }));
    picker.dismissViewController(true);
}

void UserViewController::showStoredAvatar() {
    // infoModel.avatar is never changed by a picked photo, so this is the last loaded address.
    userHead()->userImage->setImageWithURL(kit::textOf(infoModel.avatar), "placeholder");
}
