// The pages around an order: the payment-success page, the order detail, the refund application
// and change pages, logistics and evaluation.
#include "order/EvaluationViewController.h"
#include "order/FruitPayViewController.h"
#include "order/FruitSubmitOrderViewController.h"
#include "order/LogisticsViewController.h"
#include "order/MyOrderDetailCells.h"
#include "order/MyOrderDetailViewController.h"
#include "order/RefundViewController.h"

#include "OrdersFixture.h"

#include "farm/UsertillageorderModel.h"
#include "kit/ui/PickerView.h"

#include <gmock/gmock.h>

#include <functional>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace orders_test {
namespace {

using kit::textOf;
using Stack = std::vector<std::shared_ptr<kit::ui::ViewController>>;

// A stand-in screen with a title (the list, an opener).
std::shared_ptr<kit::ui::ViewController> standIn(const char* title) {
    // Gives back a bare screen that carries nothing but its title, so a stack comparison can tell
    // it apart from the pages under test.
    auto screen = std::make_shared<kit::ui::ViewController>();
    screen->title = title;
    return screen;
}

// --- the payment-success page ---

class SuccessPage : public OrdersFixture {
protected:
    // The fruit payment page over the root, then the success page of order "902" over it.
    std::shared_ptr<FruitPayViewController> open() {
        // The submit-order page is pushed first so the tests can check that pushing the success
        // page takes it off the stack.
        auto payment = std::make_shared<FruitSubmitOrderViewController>();
        payment->orderid = "902";
        payment->openid = "o-pay";
        push(payment);
        // These members fill buyerLabel (name and mobile joined by a space), addressLabel and
        // moneyLabel; orderid and openid are sent as id and openid when the order button is
        // tapped.
        auto page = std::make_shared<FruitPayViewController>();
        page->realname = "张三";
        page->mobile = "13800138000";
        page->address = "北京路1号";
        page->price = "12.50";
        page->openid = "o-pay";
        page->orderid = "902";
        // push hands the same page back with its own type, so callers can reach its members.
        return push(page);
    }
};

TEST_F(SuccessPage, ShowsThePaymentAnswerAndLeadsBackToTheRoot) {
    auto page = open();
    EXPECT_EQ(nav->viewControllers(), (Stack{root, page}));  // the payment page is gone
    const std::string shown = screenText();
    EXPECT_THAT(shown, HasSubstr("label buyerLabel \"张三 13800138000\""));
    EXPECT_THAT(shown, HasSubstr("label addressLabel \"北京路1号\""));
    EXPECT_THAT(shown, HasSubstr("label moneyLabel \"12.50\""));
    // The two buttons are told apart by tag: 0 for the order button, 1 for going home; the back
    // command and the go-home tap both end on the root alone.
    EXPECT_EQ(page->orderBtn->tag, 0);
    EXPECT_EQ(page->gohomeBtn->tag, 1);
    command("back");
    EXPECT_EQ(nav->viewControllers(), (Stack{root}));

    // Starts over from the root so open() can run a second time and the go-home button can be
    // checked on its own.
    nav.reset();
    open();
    tap("gohomeBtn");
    EXPECT_EQ(nav->viewControllers(), (Stack{root}));
}

TEST_F(SuccessPage, LeavesAScreenBelowItThatIsNotThePaymentPage) {
    // A screen under the success page that is not a payment page stays where it is.
    auto other = push(standIn("别的"));
    auto page = push(std::make_shared<FruitPayViewController>());
    EXPECT_EQ(nav->viewControllers(), (Stack{root, other, page}));
}

TEST_F(SuccessPage, TheOrderButtonOpensTheDetailInItsPayMode) {
    Json answer = detailAnswer("902");
    // Giving realname a number shows that the pay-mode detail keeps the JSON value as it came, and
    // nameLabel prints it as 42.
    answer["result"]["address"]["realname"] = 42;  // taken as it comes
    service.on(kDetail).reply(answer);
    open();
    tap("orderBtn");
    // Exactly one detail request goes out, carrying the order id and openid that open() set on the
    // success page.
    const auto sent = service.requestsTo(kDetail);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].field("id"), "902");
    EXPECT_EQ(sent[0].field("openid"), "o-pay");
    auto detail = std::dynamic_pointer_cast<MyOrderDetailViewController>(nav->topViewController());
    ASSERT_TRUE(detail);
    // The detail takes the success page's place, so the stack is the root and the detail.
    EXPECT_EQ(nav->viewControllers(), (Stack{root, detail}));
    EXPECT_EQ(detail->come, "pay");
    // In pay mode no list-row model is attached to the detail.
    EXPECT_FALSE(detail->MyorderModel);
    EXPECT_EQ(detail->model.realname, 42);
    EXPECT_THAT(screenText(), HasSubstr("label nameLabel \"收件人:42 (13800138000)\""));
}

TEST_F(SuccessPage, TwoQuickTapsOpenOneDetailAndAFailureLetsItTryAgain) {
    // With a 500 answer the first try fails; the second of the two quick taps sends nothing more.
    service.on(kDetail).replyStatus(500);
    open();
    tapTwice("orderBtn");
    EXPECT_EQ(service.requestsTo(kDetail).size(), 1u);
    EXPECT_EQ(alertMessage(), "网络异常");
    // Once the error alert is dismissed the button works again, and a good answer opens a single
    // detail over the root.
    answerAlert("确定");
    service.on(kDetail).reply(detailAnswer("902"));
    tapTwice("orderBtn");
    EXPECT_EQ(service.requestsTo(kDetail).size(), 2u);
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<MyOrderDetailViewController>(nav->topViewController()));
}

// --- the order detail ---

class OrderDetail : public OrdersFixture {
protected:
    // Reads the answer with fromPaymentAnswer on the pay route and with fromListAnswer otherwise;
    // only an empty come gets a list-row model, that of order 31 in status 1.
    std::shared_ptr<MyOrderDetailViewController> detailOf(const Json& answer, const std::string& come = {}) {
        auto page = std::make_shared<MyOrderDetailViewController>();
        page->model = come == "pay" ? MyorderDetailModel::fromPaymentAnswer(answer) : MyorderDetailModel::fromListAnswer(answer);
        page->come = come;
        if (come.empty()) page->MyorderModel = MyorderModel::fromJson(orderRow("31", "1"));
        return page;
    }
};

TEST_F(OrderDetail, TenRowsInThreeSections) {
    // Section 0 holds the amount and the recipient, section 1 the goods row, the total, four
    // deduction rows and the paid amount, and section 2 the refund button: 2 + 7 + 1 rows.
    auto page = push(detailOf(detailAnswer("31")));
    auto& table = *page->myTV;
    ASSERT_EQ(table.numberOfSections(), 3);
    EXPECT_EQ(table.numberOfRowsInSection(0), 2);
    EXPECT_EQ(table.numberOfRowsInSection(1), 7);
    EXPECT_EQ(table.numberOfRowsInSection(2), 1);
    EXPECT_EQ(page->title, "");
    const std::string shown = screenText();
    for (const char* line : {
             "row 0.0\n    label moneyLabel \"订单金额:￥88.00\"",
             "row 0.1\n    label nameLabel \"收件人:张三 (13800138000)\"\n    label addressLabel \"北京路1号\"",
             "row 1.0\n    image imageIV \"placeholder\"\n    label nameLabel \"脐橙\"\n    label priceLabel \"￥80.00\"\n"
             "    label totalLabel \"x3\"",
             "row 1.1\n    label nameLabel \"总金额:\"\n    label summoneyLabel \"￥80.00\"",
             "row 1.2\n    label nameLabel \"水果币抵扣:\"\n    label summoneyLabel \"-￥1.00\"",
             "row 1.3\n    label nameLabel \"种子币抵扣:\"\n    label summoneyLabel \"-￥6.00\"",
             "row 1.4\n    label nameLabel \"汇币抵扣:\"\n    label summoneyLabel \"-￥11.00\"",
             "row 1.5\n    label nameLabel \"云果抵扣:\"\n    label summoneyLabel \"-￥2.00\"",
             "row 1.6\n    label nameLabel \"实付费:\"\n    label summoneyLabel \"￥88.00\"",
             "row 2.0\n    button confirmBtn \"申请退款\"",
         })
        EXPECT_THAT(shown, HasSubstr(line));
    // Only the order's first goods gets a row.
    EXPECT_THAT(shown, Not(HasSubstr("second goods")));
    auto paid = std::dynamic_pointer_cast<MyOrderDetailPayCell>(table.cellForRowAtIndexPath({1, 6}));
    auto total = std::dynamic_pointer_cast<MyOrderDetailPayCell>(table.cellForRowAtIndexPath({1, 1}));
    ASSERT_TRUE(paid && total);
    // Only the paid row's amount is orange; the total row is checked as the contrast.
    EXPECT_EQ(paid->summoneyLabel->textColor, kit::ui::Color::orange());
    EXPECT_NE(total->summoneyLabel->textColor, kit::ui::Color::orange());
}

TEST_F(OrderDetail, MissingMembersLeaveThePrefixesAlone) {
    // With an empty answer each label keeps its fixed prefix with nothing after it, and the button
    // shows the not-refundable title.
    push(detailOf(Json::object()));
    const std::string shown = screenText();
    for (const char* line : {"label moneyLabel \"订单金额:￥\"", "label nameLabel \"收件人: ()\"", "label priceLabel \"￥\"",
                             "label totalLabel \"x\"", "label summoneyLabel \"-￥\"", "button confirmBtn \"不可退款\"\n"})
        EXPECT_THAT(shown, HasSubstr(line));
}

TEST_F(OrderDetail, WithoutARefundTheButtonDoesNothing) {
    // With canrefund "0", tapping the button sends no refund query and leaves the root and the
    // detail as they were.
    push(detailOf(detailAnswer("31", {{"canrefund", "0"}})));
    EXPECT_THAT(screenText(), HasSubstr("button confirmBtn \"不可退款\"\n"));
    tap("confirmBtn@2.0");
    EXPECT_TRUE(service.requestsTo(kRefund).empty());
    EXPECT_EQ(nav->viewControllers().size(), 2u);
}

TEST_F(OrderDetail, PayModeTakesOnlyItsOpenerOffTheStack) {
    // From the list: nothing changes.
    auto list = push(standIn("购物订单"));
    // A detail with no come removes nothing when it is pushed.
    auto fromList = push(detailOf(detailAnswer("31")));
    EXPECT_EQ(nav->viewControllers(), (Stack{root, list, fromList}));

    // In the pay mode: the success page alone, wherever it stands.
    nav.reset();
    auto other = push(standIn("别的"));
    auto success = push(std::make_shared<FruitPayViewController>());
    auto page = detailOf(detailAnswer("31"), "pay");
    // The opener is set before the push; pushing removes the success page alone and keeps the
    // unrelated screen under it.
    page->opener = success;
    push(page);
    EXPECT_EQ(nav->viewControllers(), (Stack{root, other, page}));

    // An opener no longer on the stack: nothing changes.
    auto again = detailOf(detailAnswer("31"), "pay");
    // success has already left the stack, so this second pay-mode detail is simply pushed on top.
    again->opener = success;
    push(again);
    EXPECT_EQ(nav->viewControllers(), (Stack{root, other, page, again}));
}

TEST_F(OrderDetail, TheRefundButtonOpensTheApplicationOrTheChangePage) {
    // Answers each refund query by its orderid: order 31 gets refund id 0, any other gets 8, both
    // with 30.00 as the refund price.
    service.on(kRefund).handle([](const support::RecordedRequest& r) {
        return support::Answer{.body = refundState(r.field("orderid"), r.field("orderid") == "31" ? "0" : "8", "30.00").dump()};
    });
    struct Case {
        const char* name;
        Json order;         // the detail's order members
        std::string come;   // of the detail
        const char* opens;  // "apply:<come>" or "change:<statusstr>"
    };
    // Refund id 0 opens the application with come "detail" from the list or "pay" on the pay
    // route; a non-zero id opens the change page, whose statusstr matches the list-row model's
    // status text and is empty on the pay route, where the detail has no list-row model.
    const Case cases[] = {
        {"list, no request", {{"id", "31"}}, "", "apply:detail"},
        {"pay road, no request", {{"id", "31"}}, "pay", "apply:pay"},
        {"list, a request", {{"id", "32"}, {"refundid", "8"}}, "", "change:状态1"},
        {"pay road, a request", {{"id", "32"}, {"refundid", "8"}}, "pay", "change:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case begins with a fresh stack and an empty request log.
        nav.reset();
        service.clear();
        auto list = push(standIn("购物订单"));
        auto detail = push(detailOf(detailAnswer("31", c.order), c.come));
        tap("confirmBtn@2.0");
        const auto sent = service.requestsTo(kRefund);
        ASSERT_EQ(sent.size(), 1u);
        // The query is sent for the detail's own order id with the fixture's openid.
        EXPECT_EQ(sent[0].field("orderid"), textOf(c.order["id"]));
        EXPECT_EQ(sent[0].field("openid"), "o-me");
        auto top = nav->topViewController();
        EXPECT_TRUE(top->hidesBottomBarWhenPushed);
        std::string opened;
        if (auto application = std::dynamic_pointer_cast<RefundViewController>(top)) {
            opened = "apply:" + application->come;
            EXPECT_EQ(textOf(application->refundprice), "30.00");
            // The application takes the detail's place, while the change page is pushed on top of
            // the detail.
            EXPECT_EQ(nav->viewControllers(), (Stack{root, list, application}));  // the detail left
        } else if (auto change = std::dynamic_pointer_cast<ChangeRefundViewController>(top)) {
            opened = "change:" + textOf(change->statusstr);
            EXPECT_EQ(textOf(change->refundid), "8");
            EXPECT_EQ(nav->viewControllers(), (Stack{root, list, detail, change}));
        }
        EXPECT_EQ(opened, c.opens);
    }
}

TEST_F(OrderDetail, TwoQuickTapsOpenOnePageAndAFailureLetsItTryAgain) {
    // As on the success page, a failed query leaves the button usable after the alert.
    service.on(kRefund).replyStatus(500);
    push(standIn("购物订单"));
    push(detailOf(detailAnswer("32", {{"refundid", "8"}})));
    tapTwice("confirmBtn@2.0");
    EXPECT_EQ(service.requestsTo(kRefund).size(), 1u);
    EXPECT_EQ(alertMessage(), "网络异常");
    answerAlert("确定");
    service.on(kRefund).reply(refundState("32", "8"));
    tapTwice("confirmBtn@2.0");
    EXPECT_EQ(service.requestsTo(kRefund).size(), 2u);
    // The root, the list, the detail and the change page opened by the second try.
    EXPECT_EQ(nav->viewControllers().size(), 4u);
}

// --- the refund application and change pages ---

class RefundPages : public OrdersFixture {
protected:
    // By default the refund price is a JSON number, 12.5; refundid "0" is sent as id when filing.
    static std::shared_ptr<RefundViewController> application(const Json& refundprice = 12.5) {
        auto page = std::make_shared<RefundViewController>();
        page->orderid = "71";
        page->refundid = "0";
        page->refundprice = refundprice;
        return page;
    }
    static std::shared_ptr<ChangeRefundViewController> changePage() {
        // Builds the change page from the refund state of order 72, request 9, amount 20.00, with
        // the given status text.
        return ChangeRefundViewController::fromRefundState(refundState("72", "9", "20.00"), "已发货");
    }
    // Expects exactly one refund request and returns the last; with none it returns an empty
    // record, so the callers' field checks fail instead of reading past the end.
    support::RecordedRequest filed() {
        const auto sent = service.requestsTo(kRefund);
        EXPECT_EQ(sent.size(), 1u);
        return sent.empty() ? support::RecordedRequest{} : sent.back();
    }
};

TEST_F(RefundPages, FilingWithoutTouchingAnythingSendsTheFirstReasonAndAnEmptyNote) {
    // Status 1 is the answer taken as success.
    service.on(kRefund).reply({{"status", 1}});
    auto list = push(standIn("购物订单"));
    auto page = push(application());
    EXPECT_EQ(page->title, "申请退款");
    // The first reason is already chosen before the picker is ever opened.
    EXPECT_THAT(screenText(), HasSubstr("label refundLabel \"买家缺货\""));
    tap("confirmBtn");
    const auto sent = filed();
    EXPECT_EQ(sent.field("refunddata[reason]"), "买家缺货");
    // The note is sent even when empty, so the form always has both refund parts.
    EXPECT_TRUE(sent.has("refunddata[content]"));
    EXPECT_EQ(sent.field("refunddata[content]"), "");
    EXPECT_EQ(sent.field("orderid"), "71");
    EXPECT_EQ(sent.field("id"), "0");
    EXPECT_EQ(sent.field("openid"), "o-me");
    EXPECT_EQ(alertMessage(), "申请退款成功");
    answerAlert("确定");
    // Dismissing the success alert takes the application off, back to the list.
    EXPECT_EQ(nav->viewControllers(), (Stack{root, list}));
}

TEST_F(RefundPages, TheMultipartFormCarriesTheNoteThenTheReason) {
    service.on(kRefund).reply({{"status", 1}});
    push(application());
    tap("refundLabel");
    // Chooses row 1 of component 0 of the reason picker.
    command("pick myPV 0 1");
    type("refundTF", "拍错了颜色");
    tap("confirmBtn");
    const auto sent = filed();
    EXPECT_EQ(sent.field("refunddata[reason]"), "拍错了/订单信息错误");
    EXPECT_EQ(sent.field("refunddata[content]"), "拍错了颜色");
    // Gathers the refund part names in the order they were sent: note first, then reason.
    std::vector<std::string> refundParts;
    for (const auto& name : sent.partNames)
        if (name.starts_with("refunddata")) refundParts.push_back(name);
    EXPECT_THAT(refundParts, ElementsAre("refunddata[content]", "refunddata[reason]"));
}

TEST_F(RefundPages, ThePickerComesBackAfterDone) {
    auto page = push(application());
    // The picker is made only when the reason label is first tapped.
    EXPECT_FALSE(page->myPV);
    tap("refundLabel");
    ASSERT_TRUE(page->myPV);
    const auto picker = page->myPV;
    // It sits in the bottom 200 points of the view, across its full width.
    EXPECT_EQ(picker->frame(), (kit::ui::Rect{0, page->view()->height() - 200, page->view()->width(), 200}));
    EXPECT_EQ(picker->textForRow(2, 0), "不想要了");
    command("pick myPV 0 2");
    EXPECT_EQ(page->refundLabel->text, "不想要了");
    EXPECT_THAT(screenText(), HasSubstr("picker myPV"));  // choosing keeps it open
    // Done hides both the picker and its button; tapping the label again shows the same picker
    // with the choice kept.
    tap("完成");
    EXPECT_THAT(screenText(), Not(HasSubstr("picker myPV")));
    EXPECT_THAT(screenText(), Not(HasSubstr("完成")));
    tap("refundLabel");
    EXPECT_EQ(page->myPV, picker);
    EXPECT_THAT(screenText(), HasSubstr("picker myPV"));
    EXPECT_THAT(screenText(), HasSubstr("button btn \"完成\""));
    EXPECT_EQ(page->refundLabel->text, "不想要了");
}

TEST_F(RefundPages, TheAmountIsTheDecimalTextOfTheNumber) {
    // Numbers print as their shortest decimal text, so 12.50 parsed as a number shows 12.5;
    // strings pass through unchanged and null shows nothing.
    const std::pair<Json, const char*> cases[] = {
        {12.5, "12.5"}, {12, "12"}, {0.1, "0.1"}, {kit::parseJson("[12.50]")[0], "12.5"}, {"12.50", "12.50"}, {"约12元", "约12元"},
        {nullptr, ""}};
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(text);
        nav.reset();
        auto page = push(application(value));
        EXPECT_EQ(page->moneyLabel->text, text);
    }
}

TEST_F(RefundPages, TheOpenerLeavesTheStackByCome) {
    service.on(kRefund).reply({{"status", 1}});
    struct Case {
        const char* come;
        int opener;  // index of the opener in the stack before the push (-1: none given)
    };
    // Index 2 is the detail over the list; on the pay route the detail sits directly on the root,
    // at index 1.
    for (const Case c : {Case{"detail", 2}, Case{"pay", 1}, Case{"", 2}}) {
        SCOPED_TRACE(c.come);
        nav.reset();
        service.clear();
        if (std::string(c.come) == "pay") {
            push(standIn("详情"));
        } else {
            push(standIn("购物订单"));
            push(standIn("详情"));
        }
        Stack before = nav->viewControllers();
        auto page = application();
        page->come = c.come;
        page->opener = before.at(static_cast<std::size_t>(c.opener));
        push(page);
        Stack expected = before;
        // Any non-empty come takes the opener off when the application is pushed; an empty come
        // leaves it.
        if (!std::string(c.come).empty()) expected.erase(expected.begin() + c.opener);
        expected.push_back(page);
        EXPECT_EQ(nav->viewControllers(), expected);
        tap("confirmBtn");
        answerAlert("确定");
        // After the success alert only the application itself leaves the stack.
        expected.pop_back();
        EXPECT_EQ(nav->viewControllers(), expected);
    }
}

TEST_F(RefundPages, AnotherAnswerKeepsThePageAndDoubleTapsSendOneRequest) {
    // Status 0 is neither success nor a network error: no alert, and the page stays on top.
    service.on(kRefund).reply({{"status", 0}, {"result", "不可退款"}});
    auto page = push(application());
    tapTwice("confirmBtn");
    EXPECT_EQ(service.requestsTo(kRefund).size(), 1u);
    EXPECT_FALSE(alert());
    EXPECT_EQ(nav->topViewController(), page);
    service.on(kRefund).replyStatus(500);
    tapTwice("confirmBtn");
    EXPECT_EQ(service.requestsTo(kRefund).size(), 2u);
    EXPECT_EQ(alertMessage(), "网络异常");
    answerAlert("确定");
    // Status "1" as a string counts as success too.
    service.on(kRefund).reply({{"status", "1"}});
    tapTwice("confirmBtn");
    EXPECT_EQ(service.requestsTo(kRefund).size(), 3u);
    EXPECT_EQ(alertMessage(), "申请退款成功");
}

TEST_F(RefundPages, TheChangePageShowsTheRequest) {
    auto page = push(changePage());
    EXPECT_EQ(page->title, "修改退款");
    const std::string shown = screenText();
    // Each label shows a fixed prefix before its value from the refund state; the status text is
    // the one given to fromRefundState.
    EXPECT_THAT(shown, HasSubstr("label createtimeLabel \"申请时间：2024-05-01 10:00\""));
    EXPECT_THAT(shown, HasSubstr("label replyLabel \"退款说明：买多了\""));
    EXPECT_THAT(shown, HasSubstr("label reasonLabel \"退款原因：不想要了\""));
    EXPECT_THAT(shown, HasSubstr("label statusstrLabel \"退款类型：已发货\""));

    nav.reset();
    // A change page built empty still shows every prefix, with nothing after it.
    push(std::make_shared<ChangeRefundViewController>());
    for (const char* prefix : {"申请时间：", "退款说明：", "退款原因：", "退款类型："})
        EXPECT_THAT(screenText(), HasSubstr(std::string("\"") + prefix + "\""));
}

TEST_F(RefundPages, WithdrawingEndsOnCancelledOrChangesNothing) {
    // Status 2 gives no alert and changes nothing, though the withdrawal request is sent.
    service.on(kRefund).reply({{"status", 2}});
    auto list = push(standIn("购物订单"));
    auto page = push(changePage());
    tapTwice("撤销退款申请");
    const auto sent = filed();
    // cancel=1 marks a withdrawal; id is request 9 from the refund state.
    EXPECT_EQ(sent.field("cancel"), "1");
    EXPECT_EQ(sent.field("orderid"), "72");
    EXPECT_EQ(sent.field("id"), "9");
    EXPECT_EQ(sent.field("openid"), "o-me");
    EXPECT_FALSE(alert());
    EXPECT_EQ(nav->topViewController(), page);

    service.on(kRefund).replyStatus(500);
    tapTwice("撤销退款申请");
    EXPECT_EQ(alertMessage(), "网络异常");
    answerAlert("确定");
    service.on(kRefund).reply({{"status", 1}});
    tap("撤销退款申请");
    // The third request succeeds, and its alert leads back to the list.
    EXPECT_EQ(service.requestsTo(kRefund).size(), 3u);
    EXPECT_EQ(alertMessage(), "取消成功");
    answerAlert("确定");
    EXPECT_EQ(nav->viewControllers(), (Stack{root, list}));
}

TEST_F(RefundPages, ChangingOpensTheApplicationInPlaceOfTheChangePage) {
    service.on(kRefund).reply({{"status", 1}});
    auto list = push(standIn("购物订单"));
    push(changePage());
    // The application replaces the change page, with come "change" and the amount taken from the
    // refund state.
    tap("修改退款申请");
    auto page = std::dynamic_pointer_cast<RefundViewController>(nav->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->come, "change");
    EXPECT_EQ(nav->viewControllers(), (Stack{root, list, page}));
    EXPECT_EQ(page->moneyLabel->text, "20.00");
    tap("confirmBtn");
    const auto sent = filed();
    EXPECT_EQ(sent.field("id"), "9");  // the request under way is changed
    EXPECT_EQ(sent.field("orderid"), "72");
    answerAlert("确定");
    EXPECT_EQ(nav->viewControllers(), (Stack{root, list}));
}

// --- logistics and evaluation ---

class SmallPages : public OrdersFixture {};

TEST_F(SmallPages, LogisticsShowsTheGoodsAndTheSameTwoRecordRows) {
    std::string records;
    // Two pages with different goods; the rows from 1.0 on must be identical for both.
    for (const char* name : {"货51", "货52"}) {
        nav.reset();
        auto page = std::make_shared<LogisticsViewController>();
        page->image = "t.jpg";
        page->name = name;
        page->price = "51.50";
        page->num = "2";
        push(page);
        const std::string shown = screenText();
        EXPECT_THAT(shown, HasSubstr(std::string("row 0.0\n    image imageIV \"placeholder\"\n    label nameLabel \"") + name +
                                     "\"\n    label priceLabel \"51.50\"\n    label numLabel \"2\""));
        const std::string rows = shown.substr(shown.find("row 1.0"));
        if (records.empty()) records = rows;
        EXPECT_EQ(rows, records);
        // The table header is 64 points high on each page.
        EXPECT_EQ(page->myTV->tableHeaderView()->height(), 64);
        EXPECT_EQ(page->title, "");
    }
    EXPECT_THAT(records, HasSubstr("row 1.1\n    label testLabel"));
}

TEST_F(SmallPages, EvaluationNamesTheGradeOfTheStarsTouched) {
    // The page is built from a sample order, and opens with no grade shown and a zero rating.
    auto page = push(EvaluationViewController::make(UsertillageorderModel::fromJson(EvaluationViewController::sampleOrder())));
    const std::string shown = screenText();
    EXPECT_THAT(shown, HasSubstr("label nameLabel \"红富士苹果树苗\"\n"));
    EXPECT_THAT(shown, HasSubstr("label priceLabel \"100.00\"\nlabel numLabel \"2\""));
    EXPECT_THAT(shown, HasSubstr("rating starRatingView 0.00"));
    EXPECT_EQ(page->starRatingView->frame(), (kit::ui::Rect{8, 8, 150, 35}));
    EXPECT_EQ(page->starLabel->frame(), (kit::ui::Rect{166, 15, 70, 21}));
    EXPECT_EQ(page->starLabel->text, "");
    auto& stars = *page->starRatingView;
    // The touch lands at an x position in the 150-point-wide rating view; 120 is four fifths of
    // the way across, giving the fourth grade.
    stars.touchAt(120);  // four stars
    EXPECT_EQ(page->starLabel->text, "我挺满意的");
    stars.touchAt(150);
    EXPECT_EQ(page->starLabel->text, "超级棒棒棒");
    stars.touchAt(0);  // no star: the grade stays
    EXPECT_EQ(page->starLabel->text, "超级棒棒棒");
    stars.touchAt(30);
    EXPECT_EQ(page->starLabel->text, "非常差");
    // Touching the stars only changes the grade text; no request is sent.
    EXPECT_TRUE(service.requests().empty());
}

}  // namespace
}  // namespace orders_test
