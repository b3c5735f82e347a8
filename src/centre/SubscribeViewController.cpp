/*
 * Builds the subscription form, loads the owner's figures once, and sends a subscription when the
 * typed count passes local checks. loaded keeps a status-1 answer in model and then decides
 * whether the screen must close. clickBtn reads model and the field and disables its button;
 * subscribed or the failure handler turns the button back on. Success and both closing alerts pop
 * the screen from its navigation stack.
 */
#include "centre/SubscribeViewController.h"

#include "centre/ExactAmount.h"
#include "centre/FormRows.h"

#include "common/ConfirmedTip.h"
#include "common/RequestFailure.h"
#include "common/TipAlert.h"
#include "service/NetworkTool.h"

#include "kit/foundation/Log.h"
#include "kit/ui/NavigationController.h"

using kit::Json;
using namespace wallet_form;

void SubscribeViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    title = "认购股权";
    view()->backgroundColor = kit::ui::Color::white();
    moneyLabel = addValueRow(*view(), "账户余额:", "moneyLabel", 80);
    guquanLabel = addValueRow(*view(), "已有股权:", "guquanLabel", 120);
    gqLabel = addValueRow(*view(), "每股金额:", "gqLabel", 160);
    numTF = addFieldRow(*view(), "认购数量:", "numTF", 200, "请输入认购数量");
    numTF->keyboardType = kit::ui::KeyboardType::NumberPad;
    clickBTn = addConfirmButton(*view(), "clickBTn", "立即认购", {20, 260, view()->width() - 40, 40});
    clickBTn->addTarget([weak = kit::ui::weakFrom(this)](kit::ui::Control&) {
        if (auto self = weak.lock()) self->clickBtn();
    });
    // The load starts as soon as the form exists. Until a status-1 answer arrives, model stays
    // empty and clickBtn returns early.
    getdata();
}

void SubscribeViewController::touchesBegan() { view()->endEditing(true); }

void SubscribeViewController::getdata() {
    NetworkTool::getSubscribeWithOpenid(openid, [weak = kit::ui::weakFrom(this)](const Json& answer) {
        if (auto self = weak.lock()) self->loaded(answer);
    });
}

void SubscribeViewController::loaded(const Json& answer) {
    if (kit::intValue(kit::member(answer, "status")) == 1) {
        const Json& result = kit::member(answer, "result");
        SubscribeModel data;
        kit::copyMembers(data, result,
                         {{&SubscribeModel::credit, "credit"},
                          {&SubscribeModel::guquan, "guquan"},
                          {&SubscribeModel::noinfo, "noinfo"},
                          {&SubscribeModel::gq, "gq"}});
        moneyLabel->text = kit::textOf(data.credit);
        guquanLabel->text = kit::textOf(data.guquan);
        gqLabel->text = kit::textOf(data.gq);
        // An answer of any other status leaves model and the labels as they were.
        model = std::move(data);
    }
    // This runs after every answer. With no model yet (a non-1 first load), the profile message
    // closes the screen; a price of "0" takes precedence over noinfo.
    if (model && kit::equalsLiteral(model->gq, "0")) {
        closeWith("该服务暂时关闭");
    } else if (!model || kit::intValue(model->noinfo) == 0) {
        closeWith("请到我的资料内进行资料完善");
    }
}

void SubscribeViewController::closeWith(const std::string& message) {
    presentConfirmedTip(*this, message, [weak = kit::ui::weakFrom(this)] {
        auto self = weak.lock();
        if (!self) return;
        if (auto navigation = self->navigationController()) navigation->popViewController(true);
    });
}

void SubscribeViewController::clickBtn() {
    if (!model || numTF->text.empty()) return;
    const ExactAmount price = ExactAmount::of(model->gq);
    if (!price.isPositive()) {  // no price to compare with: the offer cannot be taken
        kit::log("认购股权：每股金额无效");
        return;
    }
    const std::string number = numTF->text;
    // The count must pass ExactAmount's digit test and be non-zero. The typed text itself, not a
    // converted number, is what gets sent.
    if (!ExactAmount::isDigits(number) || ExactAmount::leading(number).isZero()) {
        presentTipAlert(*this, "认购数量必须为整数");
        return;
    }
    // The cost is count × price in ExactAmount: for example, 3 shares at 12.50 need a balance of
    // at least 37.50. An equal balance is enough, since only a smaller one is refused.
    if (ExactAmount::of(model->credit) < ExactAmount::leading(number) * price) {
        presentTipAlert(*this, "您的账户不足认购此股权");
        return;
    }
    // The button stays off until a callback runs, so a second tap cannot send a second
    // subscription.
    clickBTn->enabled = false;
    const auto weak = kit::ui::weakFrom(this);
    NetworkTool::confirmSubscribeWithOpenid(
        openid, number,
        [weak](const Json& answer) {
            auto self = weak.lock();
            if (!self) return;
            // The button is re-enabled before the answer is read, whatever its status.
            self->clickBTn->enabled = true;
            self->subscribed(answer);
        },
        failureAlert(*this, [weak] {
            if (auto self = weak.lock()) self->clickBTn->enabled = true;
        }));
}

void SubscribeViewController::subscribed(const Json& answer) {
    switch (kit::intValue(kit::member(answer, "status"))) {
    case 1:
        presentConfirmedTip(*this, "认购成功", [weak = kit::ui::weakFrom(this)] {
            auto self = weak.lock();
            if (!self) return;
            if (auto navigation = self->navigationController()) navigation->popViewController(true);
        });
        break;
    // Status 0 shows the service's result text; any other status besides 1 shows nothing.
    case 0: presentTipAlert(*this, kit::textOf(kit::member(answer, "result"))); break;
    default: break;
    }
}
