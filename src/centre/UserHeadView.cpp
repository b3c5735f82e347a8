/*
 * Lays out the owner's-centre header in code with fixed frames, fills it from a UserInfoModel, and
 * routes its buttons to other screens. The constructor builds every subview and wires the balance
 * buttons to clickBtn and the scan button to scanBtn. It then fills the header from an empty
 * record. setUsermodel is where the labels and titles get their data. Both navigation actions go
 * through the weak delegate's navigation controller and do nothing once that is gone.
 */
#include "centre/UserHeadView.h"

#include "centre/CodeScanViewController.h"
#include "centre/SubscribeViewController.h"
#include "centre/UserViewController.h"

#include "account/UserModel.h"
#include "common/CustomColors.h"
#include "common/Outlets.h"

#include "kit/ui/NavigationController.h"
#include "kit/ui/Window.h"

#include <cmath>

using kit::textOf;
using kit::ui::Button;
using kit::ui::Color;
using kit::ui::Label;
using kit::ui::Rect;

namespace {

// Makes a white outlet label of the given font size. These are the labels setUsermodel rewrites.
std::shared_ptr<Label> addLabel(kit::ui::View& parent, const char* outletName, const Rect& frame, double fontSize) {
    auto label = addOutlet<Label>(parent, outletName, frame);
    label->fontSize = fontSize;
    label->textColor = Color::white();
    return label;
}

// Makes a fixed white 13-point caption. It is not kept in a field because its text never changes.
std::shared_ptr<Label> addCaption(kit::ui::View& parent, const Rect& frame, const char* text) {
    auto label = std::make_shared<Label>(frame, text);
    label->fontSize = 13;
    label->textColor = Color::white();
    parent.addSubview(label);
    return label;
}

}  // namespace

UserHeadView::UserHeadView(const Rect& frame) : View(frame) {
    // The interface file.
    backgroundColor = CustomColors::customRedColor();
    userImage = addOutlet<kit::ui::ImageView>(*this, "userImage", {20, 20, 70, 70});
    userImage->image = kit::ui::Image::named("placeholder");
    userNameLabel = addLabel(*this, "userNameLabel", {105, 20, 200, 22}, 17);
    addCaption(*this, {105, 48, 40, 18}, "编号:");
    idLabel = addLabel(*this, "idLabel", {145, 48, 90, 18}, 13);
    levelLabel = addLabel(*this, "levelLabel", {240, 48, 125, 18}, 13);
    addCaption(*this, {105, 70, 40, 18}, "注册:");
    timeLabel = addLabel(*this, "timeLabel", {145, 70, 220, 18}, 13);
    addCaption(*this, {105, 92, 40, 18}, "累计:");
    tillageLabel = addLabel(*this, "tillageLabel", {145, 92, 220, 18}, 13);
    scanButton = addOutlet<Button>(*this, "scanButton", {325, 20, 40, 40});
    scanButton->setImage("scan");

    // All six balance buttons share this style and the same action; only the tag tells clickBtn
    // which one was pressed.
    const auto balance = [this](const char* outletName, const Rect& frame, int tag) {
        auto button = addOutlet<Button>(*this, outletName, frame);
        button->tag = tag;
        button->titleFontSize = 14;
        button->setTitleColor(Color::black());
        button->backgroundColor = Color::white();
        button->layer.cornerRadius = 5;
        button->layer.masksToBounds = true;
        button->addTarget([this](kit::ui::Control& sender) { clickBtn(static_cast<Button&>(sender)); });
        return button;
    };
    credit1 = balance("credit1", {10, 130, 111, 36}, 1);
    credit2 = balance("credit2", {132, 130, 111, 36}, 2);
    credit6 = balance("credit6", {254, 130, 111, 36}, 3);
    // credit11 carries tag 5 and credit12 carries kEquityTag (4), so the tags follow neither the
    // field names nor the grid order.
    credit11 = balance("credit11", {10, 180, 111, 36}, 5);
    credit12 = balance("credit12", {132, 180, 111, 36}, kEquityTag);
    subscribeBtn = balance("subscribeBtn", {254, 180, 111, 36}, kSubscribeTag);
    subscribeBtn->setTitle("认购股权");
    scanButton->tag = 8;
    scanButton->addTarget([this](kit::ui::Control& sender) { scanBtn(static_cast<Button&>(sender)); });
    // Gives every label and title a value from an empty record before any data is loaded.
    setUsermodel(UserInfoModel{});

    // Called by hand here, after userImage exists, to round and border the avatar and let it take
    // the tap the owner adds.
    awakeFromNib();
}

void UserHeadView::awakeFromNib() {
    userImage->layer.cornerRadius = 20;
    userImage->layer.masksToBounds = true;
    userImage->layer.borderColor = Color::black();
    userImage->layer.borderWidth = 1;
    userImage->userInteractionEnabled = true;
}

std::string UserHeadView::plainNumber(const kit::Json& value) {
    const double number = kit::doubleValue(value);
    // A non-finite double shows as "0". A finite one is re-wrapped as a JSON number, so a numeric
    // string and a number of equal value print alike.
    if (!std::isfinite(number)) return "0";
    return textOf(kit::Json(number));
}

void UserHeadView::setUsermodel(const UserInfoModel& model) {
    // The record is stored before any label changes, so usermodel matches what the header shows.
    usermodel = model;
    levelLabel->text = textOf(model.levelname);
    userImage->setImageWithURL(textOf(model.avatar), "placeholder");
    userNameLabel->text = textOf(model.nickname);
    idLabel->text = plainNumber(model.uid);
    timeLabel->text = textOf(model.createtime);
    tillageLabel->text = plainNumber(model.allmoney);
    credit1->setTitle("果实:" + textOf(model.credit1));
    credit2->setTitle("云果:" + textOf(model.credit2));
    credit6->setTitle("种子:" + textOf(model.credit6));
    credit11->setTitle("私享果:" + textOf(model.credit16));
    credit12->setTitle("股权:" + textOf(model.guquan));
}

void UserHeadView::clickBtn(Button& sender) {
    // Both the tags and this test use kEquityTag and kSubscribeTag, so changing a constant keeps
    // the action on the same two buttons.
    if (sender.tag != kEquityTag && sender.tag != kSubscribeTag) return;
    auto owner = delegate.lock();
    auto navigation = owner ? owner->navigationController() : nullptr;
    if (!navigation) return;
    auto subscribe = std::make_shared<SubscribeViewController>();
    // The openid is read from storage at tap time, not from usermodel.
    subscribe->openid = UserModel::storedOpenid();
    subscribe->hidesBottomBarWhenPushed = true;
    navigation->pushViewController(subscribe, true);
}

void UserHeadView::scanBtn(Button&) {
    auto owner = delegate.lock();
    auto navigation = owner ? owner->navigationController() : nullptr;
    if (!navigation) return;
    auto scanner = std::make_shared<CodeScanViewController>();
    // The scan style depends only on the main screen's height, read at each tap.
    scanner->style = CodeScanViewController::scanStyle(kit::ui::mainScreenBounds().size.height);
    scanner->hidesBottomBarWhenPushed = true;
    navigation->pushViewController(scanner, true);
}
