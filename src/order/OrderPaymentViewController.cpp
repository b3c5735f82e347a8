/*
 * Runs the shared order-payment page. viewDidLoad sends the order-to-pay request, calls the
 * orderRequested hook and builds the table, and orderArrived fills model and reloads it. payRows
 * decides section 1 again on each table callback and in updateButtons, so the row count, the cells
 * and the button states agree. paying_ and startingWeChat_ each guard one request and are cleared
 * on its answer or failure.
 */
#include "order/OrderPaymentViewController.h"

#include "common/ConfirmedTip.h"
#include "common/CustomColors.h"
#include "common/RequestFailure.h"
#include "common/TipAlert.h"
#include "kit/foundation/Log.h"
#include "kit/ui/AlertController.h"
#include "kit/ui/NavigationController.h"
#include "order/AlipayOrderViewController.h"
#include "order/OrderPayCells.h"
#include "service/NetworkTool.h"
#include "service/Settings.h"

using kit::ui::AlertAction;
using kit::ui::AlertActionStyle;
using kit::ui::IndexPath;
using kit::ui::TableView;
using kit::ui::TableViewCell;

namespace {

// The payment answers that refuse the payment, and whether their "确定" returns to the tab's root.
struct Refusal {
    int status;
    const char* message;
    bool toRoot;
};
// paymentAnswered looks up the answer's status here. A code that is absent from this table and is
// neither 0 nor 1 shows nothing.
constexpr Refusal kRefusals[] = {
    {103, "订单数据不存在", true},       {104, "订单已支付", true},      {106, "支付出错,请重试!", false},
    {107, "支付金额错误或余额为0", false}, {108, "余额不足,请充值", false}, {109, "支付金额有误", false},
    {110, "未知错误", false},
};

// Whether a byte may stand as it is in an address's query: letters, digits, the unreserved and
// delimiting marks, and "%" (the token may already hold escapes).
bool standsInAddress(unsigned char c) {
    // '%' is among the marks, so an escape already in the token, such as "%41", passes unchanged
    // instead of becoming "%2541".
    static constexpr std::string_view kMarks = "-._~!$&'()*+,;=:@/?%";
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           kMarks.find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

std::string weChatPageAddress(std::string_view serviceBaseAddress, std::string_view token) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string address(serviceBaseAddress);
    address += "/wx/example/native.php?to=";
    for (const char c : token) {
        const auto byte = static_cast<unsigned char>(c);
        if (standsInAddress(byte)) {
            address += c;
        } else {
            // Every other byte becomes three characters: a blank (0x20) gives "%20", and a byte
            // 0xE4 gives "%E4".
            address += '%';
            address += kHex[byte >> 4];
            address += kHex[byte & 0x0F];
        }
    }
    return address;
}

void OrderPaymentViewController::viewDidLoad() {
    view()->backgroundColor = kit::ui::Color::white();
    getdate();
    orderRequested();
    getTableView();
}

void OrderPaymentViewController::getdate() {
    NetworkTool::getOrdernumberWithOpenid(openid, orderid, [weak = kit::ui::weakFrom(this)](const kit::Json& answer) {
        if (auto self = weak.lock()) self->orderArrived(answer);
    });
}

void OrderPaymentViewController::orderArrived(const kit::Json& answer) {
    using kit::member;
    orderAnswerArrived(answer);
    const auto& result = member(answer, "result");
    // The model is cleared first, so values of an earlier answer do not survive when this answer
    // lacks them.
    model = {};
    model.ordersn = kit::textOf(member(member(result, "order"), "ordersn"));
    model.price = kit::textOf(member(member(result, "order"), "price"));
    const auto& credit = member(result, "credit");
    current = member(credit, "current");
    // Only the presence of the `success` key counts, whatever its value. A missing or non-object
    // `credit` hides the cloud-fruit row.
    success = credit.is_object() && credit.contains("success");
    model.wechat = member(member(result, "wechat"), "success");
    model.alipay = member(member(result, "alipay"), "success");
    myTV->reloadData();
}

void OrderPaymentViewController::getTableView() {
    myTV = std::make_shared<TableView>(view()->bounds(), kit::ui::TableViewStyle::Grouped);
    myTV->outletName = "myTV";
    myTV->setDataSource(kit::ui::weakFrom(this));
    myTV->setDelegate(kit::ui::weakFrom(this));
    myTV->registerCell("cell", [] { return std::make_shared<OrderPayCell>(); });
    myTV->registerCell("payBtnCell", [] { return std::make_shared<PayBtnCell>(); });
    myTV->registerCell("alipaycell", [] { return std::make_shared<AlipayCell>(); });
    view()->addSubview(myTV);
}

std::vector<OrderPaymentViewController::PayRow> OrderPaymentViewController::payRows() const {
    // An amount given as the text "0.00" offers only the "立即支付" button. An amount written any
    // other way, such as "0", goes on to the flags.
    if (model.price == "0.00") return {PayRow::PayNow};
    const int alipay = kit::intValue(model.alipay);
    const int wechat = kit::intValue(model.wechat);
    const auto flag = [](int value) { return value == 0 || value == 1; };
    // If either flag reads as anything but 0 or 1, section 1 has no rows at all, the cloud-fruit
    // row included.
    if (!flag(alipay) || !flag(wechat)) return {};
    std::vector<PayRow> rows;
    // The rows keep a fixed order: with success set, alipay 1 and wechat 0, the section is
    // CloudFruit then Alipay.
    if (success) rows.push_back(PayRow::CloudFruit);
    if (alipay == 1) rows.push_back(PayRow::Alipay);
    if (wechat == 1) rows.push_back(PayRow::WeChat);
    return rows;
}

int OrderPaymentViewController::numberOfRowsInSection(TableView&, int section) {
    return section == 0 ? 2 : static_cast<int>(payRows().size());
}

std::shared_ptr<TableViewCell> OrderPaymentViewController::cellForRowAtIndexPath(TableView& table, IndexPath path) {
    if (path.section == 0) {
        auto cell = std::static_pointer_cast<OrderPayCell>(table.dequeueReusableCellWithIdentifier("cell", path));
        cell->selectionStyle = kit::ui::TableViewCellSelectionStyle::None;
        const bool number = path.row == 0;
        cell->nameLabel->text = number ? "订单编号" : "支付金额";
        // Row 0 shows the order number in black at 15 points; row 1 shows the amount in orange at
        // 17.
        cell->numberLabel->text = number ? model.ordersn : model.price;
        cell->numberLabel->fontSize = number ? 15 : 17;
        cell->numberLabel->textColor = number ? kit::ui::Color::black() : kit::ui::Color::orange();
        return cell;
    }
    // at throws if the row lies beyond payRows' current size, so the table must have been reloaded
    // since model or success last changed.
    const PayRow row = payRows().at(path.row);
    if (row == PayRow::Alipay) {
        auto cell = std::static_pointer_cast<AlipayCell>(table.dequeueReusableCellWithIdentifier("alipaycell", path));
        cell->thumbIV->image = kit::ui::Image::named("alipay");
        cell->nameLabel->text = "支付宝";
        cell->bqIV->image = kit::ui::Image::named("biaoqian");
        cell->testLabel->text = "数亿用户都在用，安全可托付";
        return cell;
    }
    auto cell = std::static_pointer_cast<PayBtnCell>(table.dequeueReusableCellWithIdentifier("payBtnCell", path));
    cell->selectionStyle = kit::ui::TableViewCellSelectionStyle::None;
    auto& button = *cell->payBtn;
    // Cells are reused, so earlier targets are removed first; otherwise one tap could also fire
    // the action of a row the cell showed before.
    button.removeTargets(kit::ui::ControlEvent::TouchUpInside);
    // The button starts switched off when its request is already under way, so a cell built during
    // a payment cannot send a second request.
    button.enabled = buttonEnabled(row);
    switch (row) {
    case PayRow::PayNow:
        button.setTitle("立即支付");
        button.setTitleColor(kit::ui::Color::white());
        button.backgroundColor = CustomColors::customGreenColor();
        button.addTarget([this](kit::ui::Control&) { cloudfruitWithBtn(); });
        break;
    case PayRow::CloudFruit:
        button.setTitle("云果支付");
        button.backgroundColor = CustomColors::customYellowColor();
        button.addTarget([this](kit::ui::Control&) { cloudfruitWithBtn(); });
        break;
    default:
        button.setTitle("微信支付");
        button.backgroundColor = CustomColors::customGreenColor();
        button.addTarget([this](kit::ui::Control&) { weichatBtn(); });
        break;
    }
    return cell;
}

void OrderPaymentViewController::cloudfruitWithBtn() {
    auto alert = kit::ui::AlertController::alertControllerWithTitle("提示", payQuestion(), kit::ui::AlertControllerStyle::Alert);
    // The payment starts only from "确定"; "取消" just closes the question. The weak reference lets a
    // closed page skip the action.
    alert->addAction(AlertAction::actionWithTitle("确定", AlertActionStyle::Default, [weak = kit::ui::weakFrom(this)](AlertAction&) {
        if (auto self = weak.lock()) self->pay();
    }));
    alert->addAction(AlertAction::actionWithTitle("取消", AlertActionStyle::Cancel));
    presentViewController(alert, true);
}

void OrderPaymentViewController::pay() {
    // A call made while a payment is under way returns at once, so only one payment request is out
    // at a time.
    if (paying_) return;
    paying_ = true;
    updateButtons();
    auto weak = kit::ui::weakFrom(this);
    NetworkTool::getPayOrderWithOpenid(
        openid, orderid,
        [weak](const kit::Json& answer) {
            if (auto self = weak.lock()) self->paymentAnswered(answer);
        },
        failureAlert(*this, [weak] {
            if (auto self = weak.lock()) {
                self->paying_ = false;
                self->updateButtons();
            }
        }));
}

void OrderPaymentViewController::paymentAnswered(const kit::Json& answer) {
    // The flag is cleared before any branch, so every answer, recognised or not, switches the
    // buttons back on.
    paying_ = false;
    updateButtons();
    status = kit::member(answer, "status");
    const int code = kit::intValue(status);
    auto weak = kit::ui::weakFrom(this);
    if (code == 1) {
        presentConfirmedTip(*this, "支付成功", [weak, answer] {
            if (auto self = weak.lock()) self->paymentSucceeded(answer);
        });
        return;
    }
    if (code == 0) {
        presentTipAlert(*this, kit::textOf(kit::member(answer, "result")));
        return;
    }
    // For example, 104 shows its message and returns to the navigation root after "确定", while 108
    // shows a plain tip and the page stays.
    for (const auto& refusal : kRefusals) {
        if (refusal.status != code) continue;
        if (!refusal.toRoot) {
            presentTipAlert(*this, refusal.message);
        } else {
            presentConfirmedTip(*this, refusal.message, [weak] {
                if (auto self = weak.lock()) self->returnToRoot();
            });
        }
        return;
    }
}

void OrderPaymentViewController::returnToRoot() {
    if (auto nav = navigationController()) nav->popToRootViewController(true);
}

void OrderPaymentViewController::weichatBtn() {
    // This is the same guard as in pay but on its own flag, so a WeChat start does not wait for a
    // cloud-fruit payment, nor the reverse.
    if (startingWeChat_) return;
    startingWeChat_ = true;
    updateButtons();
    auto weak = kit::ui::weakFrom(this);
    NetworkTool::getWeChatWithOrderid(
        orderid, openid,
        [weak](const kit::Json& answer) {
            if (auto self = weak.lock()) self->weChatAnswered(answer);
        },
        failureAlert(*this, [weak] {
            if (auto self = weak.lock()) {
                self->startingWeChat_ = false;
                self->updateButtons();
            }
        }));
}

void OrderPaymentViewController::weChatAnswered(const kit::Json& answer) {
    startingWeChat_ = false;
    updateButtons();
    kit::log("微信支付：" + NetworkTool::loggableText(answer));
    // The token comes from `result`.to. The same text goes into the page address, escaped, and
    // into the page's `to` as it came.
    const std::string token = kit::textOf(kit::member(kit::member(answer, "result"), "to"));
    auto page = std::make_shared<AlipayOrderViewController>();
    page->url = weChatPageAddress(Settings::current().ServiceBaseAddress, token);
    page->come = "order";
    page->to = token;
    page->openid = openid;
    page->orderid = orderid;
    if (auto nav = navigationController()) nav->pushViewController(page, true);
}

void OrderPaymentViewController::updateButtons() {
    if (!myTV) return;
    const auto rows = payRows();
    // Only visible rows hold a cell to update; rows scrolled out get their state from
    // buttonEnabled when cellForRowAtIndexPath builds them.
    for (const auto& path : myTV->indexPathsForVisibleRows()) {
        // Rows outside section 1 or beyond the current payRows are skipped, so a table that has
        // not yet been reloaded cannot index past the rows.
        if (path.section != 1 || path.row < 0 || static_cast<std::size_t>(path.row) >= rows.size()) continue;
        // The cast gives null for the Alipay row, which has no button, so that row is passed over.
        if (auto cell = std::dynamic_pointer_cast<PayBtnCell>(myTV->cellForRowAtIndexPath(path)))
            cell->payBtn->enabled = buttonEnabled(rows[static_cast<std::size_t>(path.row)]);
    }
}
