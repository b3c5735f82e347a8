/*
 * Runs the login screen. loadView lays out the logo, three tab buttons and three stacked panes,
 * and getUI styles them and wires each button to its handler. Both password logins go through
 * login(); they differ only by their LoginTexts and their NetworkTool send function. loginAnswered
 * turns the answer's status into either a stored user or an alert. The register pane checks the
 * number, asks whether it is taken and requests a code, then checks the typed code and opens the
 * password form.
 */
#include "account/LoginViewController.h"

#include "account/AccountSteps.h"
#include "account/ForGetPasswordViewController.h"
#include "common/Outlets.h"
#include "account/PassWordUtils.h"
#include "common/RootPresentation.h"
#include "common/Screens.h"
#include "account/UserInfoViewController.h"
#include "account/UserModel.h"
#include "common/CustomColors.h"
#include "common/RequestFailure.h"
#include "common/TipAlert.h"
#include "kit/foundation/Json.h"
#include "kit/foundation/RunLoop.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Window.h"

using kit::ui::Button;
using kit::ui::ControlState;
using kit::ui::Rect;
using kit::ui::TextField;
using kit::ui::View;

namespace {

constexpr const char* kLoading = "Loading...";

// This adds a field outlet to the pane. Every field shows a clear button while editing, and only
// the password fields pass secure = true.
std::shared_ptr<TextField> addField(View& pane, const char* name, const Rect& frame, const char* placeholder,
                                    kit::ui::KeyboardType keyboard, bool secure = false) {
    auto field = addOutlet<TextField>(pane, name, frame);
    field->placeholder = placeholder;
    field->keyboardType = keyboard;
    field->secureTextEntry = secure;
    field->clearButtonMode = kit::ui::ClearButtonMode::WhileEditing;
    return field;
}

// Titles start black; a caller may restyle the button afterwards, as the code-request button does
// with white.
std::shared_ptr<Button> addButton(View& parent, const char* name, const Rect& frame, const char* title) {
    auto button = addOutlet<Button>(parent, name, frame);
    button->setTitle(title);
    button->setTitleColor(kit::ui::Color::black());
    return button;
}

// masksToBounds clips the content to the rounded corners, and the border is 1 point wide and
// black.
void roundWithBorder(View& view, double radius) {
    view.layer.cornerRadius = radius;
    view.layer.masksToBounds = true;
    view.layer.borderWidth = 1;
    view.layer.borderColor = kit::ui::Color::black();
}

}  // namespace

LoginViewController::LoginViewController() { title = "登录"; }

void LoginViewController::loadView() {
    auto root = std::make_shared<View>(kit::ui::mainScreenBounds());
    root->backgroundColor = kit::ui::Color::white();

    // x = (375 - 100) / 2 = 137.5 centres the 100-point logo on a 375-point width.
    logoIV = addOutlet<kit::ui::ImageView>(*root, "logoIV", {137.5, 60, 100, 100});
    logoIV->image = kit::ui::Image::named("logo");

    registerBtn = addButton(*root, "registerBtn", {20, 190, 105, 36}, "注册");
    phoneBtn = addButton(*root, "phoneBtn", {135, 190, 105, 36}, "手机登录");
    accountBtn = addButton(*root, "accountBtn", {250, 190, 105, 36}, "庄主编号登录");
    // Tags 0, 1 and 2 go to register, phone and account in that order. clickBtn uses the tag as an
    // index into its pane and button arrays, which keep the same order.
    for (int tag = 0; auto& button : {registerBtn, phoneBtn, accountBtn}) {
        button->tag = tag++;
        button->setTitleColor(CustomColors::customBlueColor(), ControlState::Selected);
    }

    // All three panes share this frame and lie on top of each other; only their hidden flags
    // decide which one shows.
    const Rect paneFrame{0, 250, 375, 260};
    registerView = addOutlet<View>(*root, "registerView", paneFrame);
    phoneView = addOutlet<View>(*root, "phoneView", paneFrame);
    accountView = addOutlet<View>(*root, "accountView", paneFrame);

    using kit::ui::KeyboardType;
    registerphoneTF = addField(*registerView, "registerphoneTF", {30, 0, 200, 40}, "请输入手机号", KeyboardType::PhonePad);
    registercheckBtn = addButton(*registerView, "registercheckBtn", {240, 0, 105, 40}, "获取验证码");
    registercheckBtn->setTitleColor(kit::ui::Color::white());
    registernumTF = addField(*registerView, "registernumTF", {30, 60, 315, 40}, "请输入验证码", KeyboardType::NumberPad);
    registerLoginBtn = addButton(*registerView, "registerLoginBtn", {30, 130, 315, 44}, "下一步");

    phoneNumberLabel = addOutlet<kit::ui::Label>(*phoneView, "phoneNumberLabel", {30, 0, 60, 40});
    phoneNumberLabel->text = "手机号";
    phoneNumberTF = addField(*phoneView, "phoneNumberTF", {90, 0, 255, 40}, "请输入手机号", KeyboardType::PhonePad);
    checkTF = addField(*phoneView, "checkTF", {90, 60, 255, 40}, "请输入密码", KeyboardType::ASCIICapable, true);
    phoneLoginBtn = addButton(*phoneView, "phoneLoginBtn", {30, 130, 315, 44}, "登录");
    forgetBtn = addButton(*phoneView, "forgetBtn", {245, 190, 100, 30}, "忘记密码？");

    accountnumTF = addField(*accountView, "accountnumTF", {30, 0, 315, 40}, "请输入庄主编号", KeyboardType::NumberPad);
    accountpasswordTF =
        addField(*accountView, "accountpasswordTF", {30, 60, 315, 40}, "请输入密码", KeyboardType::ASCIICapable, true);
    accountLoginBtn = addButton(*accountView, "accountLoginBtn", {30, 130, 315, 44}, "登录");

    // The phone pane shows first.
    phoneBtn->selected = true;
    registerView->hidden = true;
    accountView->hidden = true;

    setView(root);
}

void LoginViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    getUI();
}

// The screen owns its buttons, so their actions may call it directly.
void LoginViewController::getUI() {
    roundWithBorder(*logoIV, 20);
    for (auto& button : {registerBtn, phoneBtn, accountBtn}) {
        button->layer.cornerRadius = 5;
        button->layer.masksToBounds = true;
        button->addTarget([this](kit::ui::Control& sender) { clickBtn(sender); });
    }
    roundWithBorder(*phoneLoginBtn, 5);
    phoneLoginBtn->addTarget([this](kit::ui::Control&) { clickPhoneLoginBtn(); });
    roundWithBorder(*registerLoginBtn, 5);
    registerLoginBtn->addTarget([this](kit::ui::Control&) { registerBtnClick(); });
    roundWithBorder(*accountLoginBtn, 5);
    accountLoginBtn->addTarget([this](kit::ui::Control&) { accountBtnClick(); });
    registercheckBtn->layer.cornerRadius = 3;
    registercheckBtn->backgroundColor = CustomColors::customBlueColor();
    registercheckBtn->layer.masksToBounds = true;
    registercheckBtn->addTarget([this](kit::ui::Control&) { getChangeNumber(); });
    forgetBtn->addTarget([this](kit::ui::Control& sender) { forgetPassworkBtn(sender); });
}

void LoginViewController::clickBtn(kit::ui::Control& sender) {
    const std::shared_ptr<View> panes[] = {registerView, phoneView, accountView};
    const std::shared_ptr<Button> buttons[] = {registerBtn, phoneBtn, accountBtn};
    // A tag outside 0 to 2 changes nothing.
    if (sender.tag < 0 || sender.tag > 2) return;
    for (int i = 0; i < 3; ++i) {
        // For tag 2, the register and phone panes hide, the account pane shows, and only
        // accountBtn is selected.
        panes[i]->hidden = i != sender.tag;
        buttons[i]->selected = i == sender.tag;
    }
    view()->endEditing(true);
}

void LoginViewController::clickPhoneLoginBtn() {
    // There is no text for status 0, so a refused phone login shows nothing.
    login(phoneNumberTF->text, checkTF->text, {"手机号码为空或密码为空", "手机号码不存在", nullptr},
          &NetworkTool::loginUserWithPhone);
}

void LoginViewController::accountBtnClick() {
    login(accountnumTF->text, accountpasswordTF->text, {"庄主编号为空或密码为空", "y庄主编号不存在", "网络异常"},
          &NetworkTool::loginOldUserWithUid);
}

void LoginViewController::login(const std::string& name, const std::string& password, const LoginTexts& texts,
                                Send send) {
    // This is checked before anything is sent. A field holding only spaces is not empty and
    // passes.
    if (name.empty() || password.empty()) {
        presentTipAlert(*this, texts.empty);
        return;
    }
    flashOverlay();
    // The callback holds the screen weakly, so an answer that arrives after the screen is gone is
    // dropped. texts is copied into the callback, so the caller's struct need not outlive the
    // request.
    send(name, password, [weak = kit::ui::weakFrom(this), texts](const nlohmann::json& answer) {
        if (auto self = weak.lock()) {
            self->loginAnswered(answer, texts);
            self->hideOverlaySoon();
        }
    }, failureAlert(*this));
}

void LoginViewController::loginAnswered(const nlohmann::json& answer, const LoginTexts& texts) {
    // Any status not listed below shows nothing.
    switch (kit::intValue(kit::member(answer, "status"))) {
    case 200:
        // Without a user record in the answer nobody is logged in: nothing is stored or shown.
        if (auto user = UserModel::fromJson(kit::member(kit::member(answer, "result"), "userinfo"))) {
            user->store();
            // The record is stored before the tab frame takes over.
            presentAsRoot(*this, screens::makeTabFrame());
        }
        break;
    case 108:
        presentTipAlert(*this, "密码错误");
        break;
    case 106:
        presentTipAlert(*this, texts.notFound);
        break;
    case 301:
        presentTipAlert(*this, "微信数据正在迁移");
        break;
    case 0:
        // Only the farm-owner login has a text for status 0.
        if (texts.refused) presentTipAlert(*this, texts.refused);
        break;
    default:
        break;
    }
}

void LoginViewController::forgetPassworkBtn(kit::ui::Control&) {
    // The recovery screen becomes the root of its own navigation stack, which is shown modally
    // over this screen.
    auto navigation = std::make_shared<kit::ui::NavigationController>(std::make_shared<ForGetPasswordViewController>());
    presentViewController(navigation, true);
}

void LoginViewController::touchesBegan() { view()->endEditing(true); }

void LoginViewController::getChangeNumber() {
    const std::string number = registerphoneTF->text;
    // valiMobile ignores spaces, so "139 1234 5678" passes this first check.
    if (!PassWordUtils::valiMobile(number)) {
        presentTipAlert(*this, "手机格式不正确");
        return;
    }
    if (!numberHasElevenCharacters(*this, number)) return;
    // This overlay stays up until one of the callbacks below hides it, unlike the one from
    // flashOverlay.
    hud = kit::ui::ProgressOverlay::show(*view(), kLoading);
    const auto weak = kit::ui::weakFrom(this);
    NetworkTool::validationWithPhone(
        number,
        [weak, number](const nlohmann::json& answer) {
            auto self = weak.lock();
            if (!self) return;
            // Only this exact text from the service means the number is taken; any other result
            // goes on to request a code.
            if (kit::textOf(kit::member(answer, "result")) == "该手机号已被注册！") {
                presentTipAlert(*self, "手机已被注册");
            } else {
                // The code goes to the number that was checked, even if the field changed meanwhile.
                NetworkTool::getregisterWithMobile(number, tellCodeSent(weak), failureAlert(weak));
            }
            // The overlay is hidden once the code request has been sent, not when that request is
            // answered.
            self->hideOverlaySoon();
        },
        failureAlert(weak, [weak] {
            if (auto self = weak.lock()) self->hideOverlaySoon();
        }));
}

void LoginViewController::registerBtnClick() {
    if (!codeHasFourCharacters(*this, registernumTF->text)) return;
    flashOverlay();
    checkCode(
        *this, registerphoneTF->text, registernumTF->text,
        [](kit::ui::ViewController& screen, const std::string& number, const std::string& code) {
            auto form = std::make_shared<UserInfoViewController>();
            form->phone = number;
            form->code = code;
            screen.presentViewController(form, true);
        },
        [weak = kit::ui::weakFrom(this)] {
            if (auto self = weak.lock()) self->hideOverlaySoon();
        });
}

// The overlay shows and hides at once: the screen stays usable while the request runs.
void LoginViewController::flashOverlay() {
    // hud now points to this overlay, and the previous one is dropped.
    hud = kit::ui::ProgressOverlay::show(*view(), kLoading);
    hud->hide(true);
}

void LoginViewController::hideOverlaySoon() {
    // The hide is posted to a later turn of the main run loop. The lambda copies the current hud,
    // so it hides the overlay that was current at posting time, even if a later request has since
    // replaced hud. A null hud is skipped.
    kit::RunLoop::main().post([hud = hud] {
        if (hud) hud->hide(true);
    });
}
