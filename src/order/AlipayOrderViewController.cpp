/*
 * On load, shows the page in a web view the size of the screen and starts a repeating 10-second
 * timer on the main run loop. Each tick calls clickBtn through a weak pointer, so the timer does
 * not keep the screen alive. Polling ends by invalidating the timer: on destruction, on
 * disappearing outside any navigation stack with nothing presented, or once a sign-in's tab frame
 * has been presented.
 */
#include "order/AlipayOrderViewController.h"

#include "account/UserModel.h"
#include "common/Screens.h"
#include "kit/foundation/Log.h"
#include "service/NetworkTool.h"

AlipayOrderViewController::~AlipayOrderViewController() { stopPolling(); }

void AlipayOrderViewController::viewDidLoad() {
    web = std::make_shared<kit::ui::WebView>(view()->bounds());
    web->outletName = "web";
    web->loadRequest(url);
    view()->addSubview(web);
    mytimer = kit::RunLoop::main().addTimer(10, true, [weak = kit::ui::weakFrom(this)](kit::Timer&) {
        if (auto self = weak.lock()) self->clickBtn();
    });
}

void AlipayOrderViewController::viewDidDisappear(bool) {
    // Still in a stack, or showing a screen it presented, it keeps polling.
    if (!navigationController() && !presentedViewController()) stopPolling();
}

void AlipayOrderViewController::stopPolling() {
    if (mytimer) mytimer->invalidate();
}

void AlipayOrderViewController::clickBtn() {
    if (come == "login") {
        NetworkTool::payWeChatWithTo(to, [weak = kit::ui::weakFrom(this)](const kit::Json& answer) {
            if (auto self = weak.lock()) self->signInAnswered(answer);
        });
    } else if (come == "order") {
        NetworkTool::payWeChatWithOrderid(orderid, [](const kit::Json& answer) {
            kit::log("支付状态：" + NetworkTool::loggableText(answer));
        });
    }
}

void AlipayOrderViewController::signInAnswered(const kit::Json& answer) {
    kit::log("登录状态：" + kit::textOf(kit::member(answer, "msg")));
    // Only a `msg` equal to "1" counts as signed in; any other answer leaves the next tick to ask
    // again.
    if (!kit::equalsLiteral(kit::member(answer, "msg"), "1")) return;
    const auto user = UserModel::fromJson(kit::member(kit::member(answer, "result"), "userinfo"));
    if (!user) return;
    user->store();
    auto frame = screens::makeTabFrame();
    if (!frame) return;
    // Polling stops and the web view goes only after the tab frame is on screen, so a tick before
    // then may ask once more.
    presentViewController(frame, true, [weak = kit::ui::weakFrom(this)] {
        auto self = weak.lock();
        if (!self) return;
        self->stopPolling();
        self->web->removeFromSuperview();
    });
}
