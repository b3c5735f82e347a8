/*
 * Holds the refund application page, the page for a refund already under way, and openRefundPage,
 * which picks between them from a refund-state answer and the button tag. Each page is made by a
 * fromRefundState factory from the answer's `result`, builds its views in viewDidLoad, and sends
 * one request whose button stays off until the answer or a failure. An application opened with a
 * non-empty come takes its opener off the stack while loading, so going back skips that screen. A
 * successful answer pops the page after its tip.
 */
#include "order/RefundViewController.h"

#include "order/OrderStack.h"

#include "account/UserModel.h"
#include "common/ConfirmedTip.h"
#include "common/CustomColors.h"
#include "common/Outlets.h"
#include "common/RequestFailure.h"
#include "kit/foundation/Log.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/NavigationController.h"
#include "service/NetworkTool.h"

using kit::textOf;
using kit::ui::Button;
using kit::ui::Color;
using kit::ui::Label;
using kit::ui::Rect;

namespace {

// A fixed caption of a form row.
void addCaption(kit::ui::View& parent, const char* text, double y) {
    auto caption = std::make_shared<Label>(Rect{15, y, 80, 30}, text);
    caption->fontSize = 15;
    parent.addSubview(caption);
}

}  // namespace

// --- the application ---

void RefundViewController::viewDidLoad() {
    using namespace kit::ui;
    view()->backgroundColor = Color::white();
    // The interface: reason, note, amount, submit.
    addCaption(*view(), "退款原因", 80);
    // The rows are 45 points apart (80, 125, 170), with each caption at x 15 and its value at x
    // 100.
    refundLabel = addOutlet<Label>(*view(), "refundLabel", {100, 80, 260, 30});
    refundLabel->fontSize = 15;
    addCaption(*view(), "退款说明", 125);
    refundTF = addOutlet<TextField>(*view(), "refundTF", {100, 125, 260, 30});
    refundTF->placeholder = "选填";
    refundTF->fontSize = 15;
    addCaption(*view(), "退款金额", 170);
    moneyLabel = addOutlet<Label>(*view(), "moneyLabel", {100, 170, 260, 30});
    moneyLabel->fontSize = 15;
    moneyLabel->textColor = Color::orange();
    confirmBtn = addOutlet<Button>(*view(), "confirmBtn", {15, 230, 345, 44});
    confirmBtn->setTitle("提交申请");
    confirmBtn->addTarget([this](Control&) { confirm(); });

    title = "申请退款";
    confirmBtn->layer.cornerRadius = 5;
    confirmBtn->layer.masksToBounds = true;
    confirmBtn->backgroundColor = CustomColors::customRedColor();
    // The first reason stands until the picker selects another.
    refundLabel->text = infoArr[0];
    moneyLabel->text = textOf(refundprice);
    refundLabel->userInteractionEnabled = true;
    refundLabel->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([weak = weakFrom(this)](GestureRecognizer&) {
        if (auto self = weak.lock()) self->refundAction();
    }));
    // Any non-empty come, such as "change" from the change page or the value openRefundPage
    // passes, takes the opener off the stack. An opener that is already gone locks to null, and
    // then nothing changes.
    if (!come.empty()) {
        auto screen = opener.lock();
        removeFromStack(*this, screen.get());
    }
}

void RefundViewController::refundAction() {
    using namespace kit::ui;
    const double width = view()->width();
    const double height = view()->height();
    // The picker and its button are made once and kept; later taps only add them to the view
    // again.
    if (!myPV) {
        myPV = std::make_shared<PickerView>(Rect{0, height - 200, width, 200});
        myPV->outletName = "myPV";
        myPV->backgroundColor = Color::white();
        myPV->setDataSource(weakFrom(this));
        myPV->setDelegate(weakFrom(this));
    }
    view()->addSubview(myPV);
    if (!btn) {
        // The button spans height - 230 to height - 200, so it sits directly above the picker,
        // which begins at height - 200.
        btn = std::make_shared<Button>(Rect{width - 60, height - 230, 50, 30});
        btn->outletName = "btn";
        btn->setTitle("完成");
        btn->setTitleColor(Color::black());
        btn->addTarget([this](Control&) { hidenBtn(); });
    }
    // The button is unhidden each time because hidenBtn only hides it, while the picker is removed
    // from the view.
    btn->hidden = false;
    view()->addSubview(btn);
}

void RefundViewController::hidenBtn() {
    if (myPV) myPV->removeFromSuperview();
    if (btn) btn->hidden = true;
}

std::shared_ptr<kit::ui::View> RefundViewController::viewForRow(kit::ui::PickerView&, int row, int,
                                                               std::shared_ptr<kit::ui::View> reusing) {
    auto label = std::dynamic_pointer_cast<Label>(reusing);
    // A missing reused view, or one that is not a label, is replaced by a new label.
    if (!label) label = std::make_shared<Label>(Rect{0, 0, 100, 30});
    label->text = infoArr.at(static_cast<std::size_t>(row));
    label->textAlignment = kit::ui::TextAlignment::Center;
    return label;
}

void RefundViewController::didSelectRow(kit::ui::PickerView&, int row, int) {
    // A row outside infoArr leaves the shown reason as it is.
    if (row >= 0 && static_cast<std::size_t>(row) < infoArr.size()) refundLabel->text = infoArr[static_cast<std::size_t>(row)];
}

void RefundViewController::confirm() {
    // While an answer is outstanding the button stays off, so a tap sends at most one application
    // at a time.
    if (!confirmBtn->enabled) return;
    confirmBtn->enabled = false;
    // The reason is the label's text, picked or initial, and the note may be empty since it is
    // optional.
    const NetworkTool::Dictionary data{{"reason", refundLabel->text}, {"content", refundTF->text}};
    auto weak = kit::ui::weakFrom(this);
    NetworkTool::confirmrefundWithOpenid(
        UserModel::storedOpenid(), textOf(orderid), textOf(refundid), data,
        [weak](const kit::Json& answer) {
            if (auto self = weak.lock()) self->answered(answer);
        },
        failureAlert(*this, [weak] {
            if (auto self = weak.lock()) self->confirmBtn->enabled = true;
        }));
}

void RefundViewController::answered(const kit::Json& answer) {
    confirmBtn->enabled = true;
    kit::log("申请退款：" + NetworkTool::loggableText(answer));
    // A status other than 1 leaves only the log entry; no message is shown.
    if (kit::intValue(kit::member(answer, "status")) != 1) return;
    presentConfirmedTip(*this, "申请退款成功", [weak = kit::ui::weakFrom(this)] {
        // Returns to the screen below this page.
        if (auto self = weak.lock()) popScreen(*self);
    });
}

std::shared_ptr<RefundViewController> RefundViewController::fromRefundState(const kit::Json& answer) {
    const auto& order = kit::member(kit::member(answer, "result"), "order");
    auto page = std::make_shared<RefundViewController>();
    // All three values are kept as Json, as the service sent them, and become text only where they
    // are used.
    page->refundid = kit::member(order, "refundid");
    page->orderid = kit::member(order, "id");
    page->refundprice = kit::member(order, "refundprice");
    return page;
}

// --- the change page ---

void ChangeRefundViewController::viewDidLoad() {
    using namespace kit::ui;
    view()->backgroundColor = Color::white();
    // The four labels stand 40 points apart, at y 80, 120, 160 and 200.
    double y = 80;
    for (auto [label, name] : {std::pair{&createtimeLabel, "createtimeLabel"}, {&replyLabel, "replyLabel"},
                               {&reasonLabel, "reasonLabel"}, {&statusstrLabel, "statusstrLabel"}}) {
        *label = addOutlet<Label>(*view(), name, {15, y, 345, 30});
        (*label)->fontSize = 15;
        y += 40;
    }
    changeBtn = std::make_shared<Button>(Rect{15, 260, 165, 44});
    changeBtn->setTitle("修改退款申请");
    changeBtn->tag = 0;
    cancelBtn = std::make_shared<Button>(Rect{195, 260, 165, 44});
    cancelBtn->setTitle("撤销退款申请");
    cancelBtn->tag = 1;
    // The tags set above tell clickBtn which button was tapped: 1 withdraws the request and 0
    // opens a new application.
    for (const auto& button : {changeBtn, cancelBtn}) {
        button->backgroundColor = CustomColors::customRedColor();
        button->layer.cornerRadius = 5;
        button->layer.masksToBounds = true;
        button->addTarget([this](Control& sender) { clickBtn(static_cast<Button&>(sender)); });
        view()->addSubview(button);
    }

    title = "修改退款";
    createtimeLabel->text = "申请时间：" + textOf(createtime);
    replyLabel->text = "退款说明：" + textOf(reply);
    reasonLabel->text = "退款原因：" + textOf(reason);
    statusstrLabel->text = "退款类型：" + textOf(statusstr);
}

void ChangeRefundViewController::clickBtn(kit::ui::Button& sender) {
    if (sender.tag == 1) {
        if (!cancelBtn->enabled) return;
        cancelBtn->enabled = false;
        auto weak = kit::ui::weakFrom(this);
        NetworkTool::cancelrefundWithOpenid(
            UserModel::storedOpenid(), textOf(orderid), textOf(refundid),
            [weak](const kit::Json& answer) {
                if (auto self = weak.lock()) self->withdrawn(answer);
            },
            failureAlert(*this, [weak] {
                if (auto self = weak.lock()) self->cancelBtn->enabled = true;
            }));
    } else if (sender.tag == 0) {
        auto keep = kit::ui::sharedFrom(this);  // the application takes this page off the stack
        auto page = std::make_shared<RefundViewController>();
        // The new application takes over the ids and the amount. With come set to "change" and
        // this page as its opener, it removes this page from the stack while loading.
        page->refundid = refundid;
        page->orderid = orderid;
        page->refundprice = refundprice;
        page->come = "change";
        page->opener = kit::ui::weakFrom(this);
        page->hidesBottomBarWhenPushed = true;
        if (auto nav = navigationController()) nav->pushViewController(page, true);
    }
}

void ChangeRefundViewController::withdrawn(const kit::Json& answer) {
    // The button is switched back on before the status check, so a refused withdrawal can be tried
    // again.
    cancelBtn->enabled = true;
    kit::log("撤销退款：" + NetworkTool::loggableText(answer));
    if (kit::intValue(kit::member(answer, "status")) != 1) return;
    presentConfirmedTip(*this, "取消成功", [weak = kit::ui::weakFrom(this)] {
        if (auto self = weak.lock()) popScreen(*self);
    });
}

std::shared_ptr<ChangeRefundViewController> ChangeRefundViewController::fromRefundState(const kit::Json& answer,
                                                                                       kit::Json statusstr) {
    const auto& result = kit::member(answer, "result");
    const auto& order = kit::member(result, "order");
    const auto& refund = kit::member(result, "refund");
    auto page = std::make_shared<ChangeRefundViewController>();
    page->createtime = kit::member(refund, "createtime");
    page->reason = kit::member(refund, "reason");
    // The refund's `content` fills reply, which is shown after "退款说明".
    page->reply = kit::member(refund, "content");
    page->refundid = kit::member(order, "refundid");
    page->orderid = kit::member(order, "id");
    page->refundprice = kit::member(order, "refundprice");
    // statusstr comes from the caller, not from the answer.
    page->statusstr = std::move(statusstr);
    return page;
}

void openRefundPage(kit::ui::ViewController& from, const kit::Json& answer, int tag, const std::string& come,
                    const kit::Json& statusstr) {
    kit::log("退款状态：" + NetworkTool::loggableText(answer));
    std::shared_ptr<kit::ui::ViewController> page;
    // Tag 1, a request already under way, opens the change page; any other tag opens a new
    // application.
    if (tag == 1) {
        page = ChangeRefundViewController::fromRefundState(answer, statusstr);
    } else {
        auto application = RefundViewController::fromRefundState(answer);
        application->come = come;
        // The calling screen becomes the opener, so a non-empty come makes the application take
        // that screen off the stack.
        application->opener = kit::ui::weakFrom(&from);
        page = application;
    }
    page->hidesBottomBarWhenPushed = true;
    // Without a navigation controller the page is built but not shown.
    if (auto nav = from.navigationController()) nav->pushViewController(page, true);
}
