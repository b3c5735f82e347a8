/*
 * Builds the profile form in code, fills it from the service and saves it back. viewDidLoad lays
 * out the four personal fields, the two method buttons over two sub-forms that share one place,
 * and the save button, then picks Alipay and starts the load. withdrawBtn alone decides which
 * sub-form shows. clickBtn reads that choice back from alipyBtn's selected state to pick the
 * checks and the applytype it sends.
 */
#include "centre/MyDateViewController.h"

#include "account/UserModel.h"
#include "common/ConfirmedTip.h"
#include "common/CustomColors.h"
#include "common/Outlets.h"
#include "common/RequestFailure.h"
#include "common/TipAlert.h"
#include "service/NetworkTool.h"

#include "kit/foundation/Json.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Utf8.h"

using kit::ui::Button;
using kit::ui::Color;
using kit::ui::Rect;
using kit::ui::TextField;

namespace {

// This is the row pitch. Fields are 36 high, so rows 44 apart leave 8 between them; the four
// personal rows from y 20 end at 20 + 3 × 44 + 36 = 188, above the method buttons at 210.
constexpr double kRow = 44;

// One labelled field in `parent` at `y`.
std::shared_ptr<TextField> addField(kit::ui::View& parent, const char* outletName, double y, const char* caption,
                                    const char* placeholder) {
    // The caption sits at x 15 and is 90 wide; the field starts at 105 and is 255 wide, ending at
    // 360.
    auto label = std::make_shared<kit::ui::Label>(Rect{15, y, 90, 36}, caption);
    label->fontSize = 15;
    parent.addSubview(label);
    auto field = addOutlet<TextField>(parent, outletName, {105, y, 255, 36});
    field->placeholder = placeholder;
    field->fontSize = 15;
    return field;
}

std::shared_ptr<Button> addChoice(kit::ui::View& parent, const char* outletName, const Rect& frame, const char* title,
                                  int tag) {
    auto button = addOutlet<Button>(parent, outletName, frame);
    button->setTitle(title);
    // The title is black normally and white when selected; withdrawBtn pairs the selected state
    // with the red fill, so the white text sits on red.
    button->setTitleColor(Color::black());
    button->setTitleColor(Color::white(), kit::ui::ControlState::Selected);
    button->setImage("unselected");
    button->setImage("selected", kit::ui::ControlState::Selected);
    button->layer.borderWidth = 1;
    button->layer.borderColor = CustomColors::customRedColor();
    button->layer.cornerRadius = 5;
    button->layer.masksToBounds = true;
    // withdrawBtn reads this tag to tell Alipay from the bank card.
    button->tag = tag;
    return button;
}

}  // namespace

void MyDateViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    title = "我的资料";
    auto& root = *view();
    root.backgroundColor = Color::white();

    // The interface file.
    nameTF = addField(root, "nameTF", 20, "真实姓名", "请输入真实姓名");
    nikeTF = addField(root, "nikeTF", 20 + kRow, "昵称", "1-7个字");
    phoneTF = addField(root, "phoneTF", 20 + 2 * kRow, "手机号码", "请输入手机号码");
    phoneTF->keyboardType = kit::ui::KeyboardType::PhonePad;
    tradingTF = addField(root, "tradingTF", 20 + 3 * kRow, "交易密码", "请输入交易密码");
    tradingTF->secureTextEntry = true;

    alipyBtn = addChoice(root, "alipyBtn", {15, 210, 165, 36}, "支付宝", 0);
    bankBtn = addChoice(root, "bankBtn", {195, 210, 165, 36}, "银行卡", 1);
    for (auto* choice : {&alipyBtn, &bankBtn}) {
        (*choice)->addTarget([weak = kit::ui::weakFrom(this)](kit::ui::Control& sender) {
            if (auto self = weak.lock()) self->withdrawBtn(static_cast<Button&>(sender));
        });
    }

    // Both sub-forms start at y 260 and overlap: Alipay is two rows high (88) and bank four (176),
    // ending at 436, above the save button at 450. The Alipay choice made below sets both hidden
    // states, so it has to follow the creation of both.
    alipyView = addOutlet<kit::ui::View>(root, "alipyView", {0, 260, 375, 2 * kRow});
    alipayaccountTF = addField(*alipyView, "alipayaccountTF", 0, "支付宝账号", "请输入支付宝账号");
    alipaynameTF = addField(*alipyView, "alipaynameTF", kRow, "支付宝姓名", "请输入支付宝姓名");
    bankView = addOutlet<kit::ui::View>(root, "bankView", {0, 260, 375, 4 * kRow});
    banknameTF = addField(*bankView, "banknameTF", 0, "开户银行", "请输入开户银行");
    bankaccountnameTF = addField(*bankView, "bankaccountnameTF", kRow, "开户姓名", "请输入开户姓名");
    bankcartnumTF = addField(*bankView, "bankcartnumTF", 2 * kRow, "银行卡号", "请输入银行卡号");
    bankcartnumTF->keyboardType = kit::ui::KeyboardType::NumberPad;
    bankaddressTF = addField(*bankView, "bankaddressTF", 3 * kRow, "开户地址", "请输入开户支行地址");

    confirmBtn = addOutlet<Button>(root, "confirmBtn", {15, 450, 345, 44});
    confirmBtn->setTitle("保存");
    confirmBtn->backgroundColor = CustomColors::customRedColor();
    confirmBtn->layer.cornerRadius = 5;
    confirmBtn->layer.masksToBounds = true;
    confirmBtn->addTarget([weak = kit::ui::weakFrom(this)](kit::ui::Control&) {
        if (auto self = weak.lock()) self->clickBtn();
    });

    // Alipay is the method chosen when the page opens.
    withdrawBtn(*alipyBtn);

    getDate();
}

void MyDateViewController::getDate() {
    NetworkTool::getMyDateWithOpenid(UserModel::storedOpenid(), [weak = kit::ui::weakFrom(this)](const kit::Json& answer) {
        auto self = weak.lock();
        if (!self) return;
        const kit::Json& member = kit::member(kit::member(answer, "result"), "member");
        // The fields are written in the order of this table. The bank ones are filled even while
        // their sub-form is hidden, so switching method shows the loaded values.
        const std::pair<TextField*, const char*> fields[] = {
            {self->nameTF.get(), "realname"},         {self->nikeTF.get(), "nickname"},
            {self->phoneTF.get(), "mobile"},          {self->tradingTF.get(), "password"},
            {self->alipayaccountTF.get(), "applynum"}, {self->alipaynameTF.get(), "applyname"},
            {self->banknameTF.get(), "bankname"},      {self->bankaccountnameTF.get(), "bankusername"},
            {self->bankcartnumTF.get(), "banknum"},    {self->bankaddressTF.get(), "bankaddress"},
        };
        for (const auto& [field, key] : fields) {
            const kit::Json& value = kit::member(member, key);
            if (kit::isScalar(value)) field->text = kit::textOf(value);
        }
    });
}

void MyDateViewController::withdrawBtn(Button& sender) {
    // Without this guard a tag such as 2 would select the bank card, since the line below treats
    // every tag but 0 as bank.
    if (sender.tag != 0 && sender.tag != 1) return;
    const bool alipay = sender.tag == 0;
    alipyBtn->selected = alipay;
    alipyBtn->backgroundColor = alipay ? CustomColors::customRedColor() : Color::white();
    alipyView->hidden = !alipay;
    bankBtn->selected = !alipay;
    bankBtn->backgroundColor = alipay ? Color::white() : CustomColors::customRedColor();
    bankView->hidden = alipay;
}

void MyDateViewController::clickBtn() {
    // The length is measured in UTF-16 units: an empty nickname gives 0 and an eight-character one
    // gives 8, and both are refused.
    const std::size_t nicknameLength = kit::ui::utf16Length(nikeTF->text);
    if (nicknameLength < 1 || nicknameLength > 7) {
        presentTipAlert(*this, "昵称长度须在1-7个字");
        return;
    }
    // The method comes from alipyBtn's selected state, which only withdrawBtn sets. Alipay saves
    // applytype "1" and the bank card "2".
    if (alipyBtn->selected) {
        if (alipayaccountTF->text.empty() || alipaynameTF->text.empty()) {
            presentTipAlert(*this, "支付宝账号或支付宝姓名不能为空");
            return;
        }
        save("1");
        return;
    }
    // Only the bank fields are checked here; the Alipay ones are sent as they stand.
    if (banknameTF->text.empty() || bankaccountnameTF->text.empty() || bankcartnumTF->text.empty() ||
        bankaddressTF->text.empty()) {
        presentTipAlert(*this, "填写信息不能为空");
        return;
    }
    save("2");
}

void MyDateViewController::save(const char* applytype) {
    confirmBtn->enabled = false;
    const auto weak = kit::ui::weakFrom(this);
    NetworkTool::changeMyDateWithOpenid(
        UserModel::storedOpenid(), nameTF->text, nikeTF->text, phoneTF->text, tradingTF->text, applytype,
        alipayaccountTF->text, alipaynameTF->text, banknameTF->text, bankaccountnameTF->text, bankcartnumTF->text,
        bankaddressTF->text,
        [weak](const kit::Json& answer) {
            auto self = weak.lock();
            if (!self) return;
            // The button is turned back on before the status is read, so every status, including
            // the ones that show nothing, leaves it usable.
            self->confirmBtn->enabled = true;
            switch (kit::intValue(kit::member(answer, "status"))) {
            case 200:
                presentConfirmedTip(*self, "修改成功", [weak] {
                    auto self = weak.lock();
                    auto navigation = self ? self->navigationController() : nullptr;
                    // The pop happens only while this screen is still on top, so a tap on 确定 after
                    // the person has moved on does not close another screen.
                    if (navigation && navigation->topViewController() == self) navigation->popViewController(true);
                });
                break;
            case 0:
                presentTipAlert(*self, kit::textOf(kit::member(answer, "result")));
                break;
            default:
                break;
            }
        },
        failureAlert(*this, [weak] {
            if (auto self = weak.lock()) self->confirmBtn->enabled = true;
        }));
}

// A touch on the background ends editing anywhere in the view, which closes the keyboard.
void MyDateViewController::touchesBegan() { view()->endEditing(true); }
