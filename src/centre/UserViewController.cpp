#include "centre/UserViewController.h"

#include "account/ChangePasswordViewController.h"
#include "account/LoginViewController.h"
#include "common/RootPresentation.h"
#include "account/UserModel.h"
#include "farm/FrientFruitTreeViewController.h"
#include "farm/MyFruitFoodViewController.h"
#include "farm/MyFruitTreeViewController.h"
#include "farm/UsertillageOrderViewController.h"
#include "kit/ui/AlertController.h"
#include "kit/ui/NavigationController.h"

using kit::ui::AlertAction;
using kit::ui::AlertActionStyle;
using kit::ui::BarButtonItem;

void UserViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->backgroundColor = kit::ui::Color::white();

    const auto weak = kit::ui::weakFrom(this);
    navigationItem.rightBarButtonItem = std::make_shared<BarButtonItem>(BarButtonItem{
        .title = "退出登录", .style = BarButtonItem::Style::Done, .action = [weak](BarButtonItem&) {
            if (auto self = weak.lock()) self->backBtn();
        }});
    navigationItem.leftBarButtonItem = std::make_shared<BarButtonItem>(BarButtonItem{
        .title = "修改密码", .style = BarButtonItem::Style::Done, .action = [weak](BarButtonItem&) {
            if (auto self = weak.lock()) self->changePasswordBtn();
        }});

    myTV = std::make_shared<kit::ui::TableView>(view()->bounds(), kit::ui::TableViewStyle::Grouped);
    myTV->outletName = "myTV";
    myTV->setDataSource(weak);
    myTV->setDelegate(weak);
    myTV->registerCell("cell", [] { return std::make_shared<kit::ui::TableViewCell>(); });
    view()->addSubview(myTV);

    watchNetwork();
}

void UserViewController::backBtn() {
    auto alert = kit::ui::AlertController::alertControllerWithTitle("提示", "是否退出登录",
                                                                     kit::ui::AlertControllerStyle::Alert);
    alert->addAction(AlertAction::actionWithTitle("确定", AlertActionStyle::Default,
                                                  [weak = kit::ui::weakFrom(this)](AlertAction&) {
                                                      auto self = weak.lock();
                                                      if (!self) return;
                                                      UserModel::remove();
                                                      presentAsRoot(*self, std::make_shared<LoginViewController>());
                                                  }));
    alert->addAction(AlertAction::actionWithTitle("取消", AlertActionStyle::Cancel));
    presentViewController(alert, true);
}

void UserViewController::changePasswordBtn() { push(std::make_shared<ChangePasswordViewController>()); }

std::shared_ptr<kit::ui::TableViewCell> UserViewController::cellForRowAtIndexPath(kit::ui::TableView& table,
                                                                                 kit::ui::IndexPath path) {
    auto cell = table.dequeueReusableCellWithIdentifier("cell", path);
    cell->textLabel()->text = nameArr.at(path.row);
    cell->imageView()->image = kit::ui::Image::named(imageArr.at(path.row));
    cell->accessoryType = kit::ui::TableViewCellAccessoryType::DisclosureIndicator;
    return cell;
}

void UserViewController::didSelectRowAtIndexPath(kit::ui::TableView& table, kit::ui::IndexPath path) {
    table.deselectRowAtIndexPath(path, true);
    if (path.section != 0) return;
    switch (path.row) {
    case 0: {
        auto trees = std::make_shared<MyFruitTreeViewController>();
        trees->openid = UserModel::storedOpenid();
        push(trees);
        break;
    }
    case 1: {
        auto fruit = std::make_shared<MyFruitFoodViewController>();
        fruit->openid = UserModel::storedOpenid();
        push(fruit);
        break;
    }
    case 2: {
        auto friends = std::make_shared<FrientFruitTreeViewController>();
        friends->openid = UserModel::storedOpenid();
        push(friends);
        break;
    }
    case 7:
        push(std::make_shared<UsertillageOrderViewController>());
        break;
    default:
        break;
    }
}

void UserViewController::push(const std::shared_ptr<kit::ui::ViewController>& screen) {
    screen->hidesBottomBarWhenPushed = true;
    if (auto navigation = navigationController()) navigation->pushViewController(screen, true);
}
