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
constexpr Refusal kRefusals[] = {
    {103, "订单数据不存在", true},       {104, "订单已支付", true},      {106, "支付出错,请重试!", false},
    {107, "支付金额错误或余额为0", false}, {108, "余额不足,请充值", false}, {109, "支付金额有误", false},
    {110, "未知错误", false},
};

}  // namespace

void OrderPaymentViewController::viewDidLoad() {
    view()->backgroundColor = kit::ui::Color::white();
    getdate();
    getTableView();
}

void OrderPaymentViewController::getdate() {
    NetworkTool::getOrdernumberWithOpenid(openid, orderid, [weak = kit::ui::weakFrom(this)](const kit::Json& answer) {
        if (auto self = weak.lock()) self->orderArrived(answer);
    });
}

void OrderPaymentViewController::orderArrived(const kit::Json& answer) {
    using kit::member;
    const auto& result = member(answer, "result");
    model = {};
    model.ordersn = kit::textOf(member(member(result, "order"), "ordersn"));
    model.price = kit::textOf(member(member(result, "order"), "price"));
    const auto& credit = member(result, "credit");
    current = member(credit, "current");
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
    if (model.price == "0.00") return {PayRow::PayNow};
    const int alipay = kit::intValue(model.alipay);
    const int wechat = kit::intValue(model.wechat);
    const auto flag = [](int value) { return value == 0 || value == 1; };
    if (!flag(alipay) || !flag(wechat)) return {};
    std::vector<PayRow> rows;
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
        cell->numberLabel->text = number ? model.ordersn : model.price;
        cell->numberLabel->fontSize = number ? 15 : 17;
        cell->numberLabel->textColor = number ? kit::ui::Color::black() : kit::ui::Color::orange();
        return cell;
    }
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
    button.removeTargets(kit::ui::ControlEvent::TouchUpInside);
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
    alert->addAction(AlertAction::actionWithTitle("确定", AlertActionStyle::Default, [weak = kit::ui::weakFrom(this)](AlertAction&) {
        if (auto self = weak.lock()) self->pay();
    }));
    alert->addAction(AlertAction::actionWithTitle("取消", AlertActionStyle::Cancel));
    presentViewController(alert, true);
}

void OrderPaymentViewController::pay() {
    NetworkTool::getPayOrderWithOpenid(
        openid, orderid,
        [weak = kit::ui::weakFrom(this)](const kit::Json& answer) {
            if (auto self = weak.lock()) self->paymentAnswered(answer);
        },
        failureAlert(*this));
}

void OrderPaymentViewController::paymentAnswered(const kit::Json& answer) {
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
    NetworkTool::getWeChatWithOrderid(orderid, openid, [weak = kit::ui::weakFrom(this)](const kit::Json& answer) {
        auto self = weak.lock();
        if (!self) return;
        const std::string token = kit::textOf(kit::member(kit::member(answer, "result"), "to"));
        kit::log("微信支付页已取得");
        auto page = std::make_shared<AlipayOrderViewController>();
        page->url = Settings::current().ServiceBaseAddress + "/wx/example/native.php?to=" + token;
        page->come = "order";
        page->to = token;
        page->openid = self->openid;
        page->orderid = self->orderid;
        if (auto nav = self->navigationController()) nav->pushViewController(page, true);
    }, failureAlert(*this));
}
