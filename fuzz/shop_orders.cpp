// My orders and the pages it opens: the list rows (MyorderModel) and the buttons their state gives
// them, read from a list answer's elements, the paged list taking the answer as its first and next
// page, and the row cell showing them; the order detail (MyorderDetailModel) as the list and the
// payment-success page fill it, with the goods row showing it; the refund pages a refund-state
// answer opens.
#include "FuzzSupport.h"
#include "FuzzViews.h"
#include "common/PagedList.h"
#include "order/MyOrderDetailCells.h"
#include "order/MyOrderTableviewCell.h"
#include "order/MyorderDetailModel.h"
#include "order/MyorderModel.h"
#include "order/RefundViewController.h"

namespace {

void readRow(const MyorderModel& row) {
    using M = MyorderModel;
    fuzz::readFields(row, {&M::orderid, &M::ordersn, &M::statusstr, &M::thumb, &M::title, &M::price, &M::payprice,
                           &M::total, &M::iscomment, &M::refundid, &M::canrefund, &M::pcate, &M::status});
    for (const auto& button : row.buttons()) {
        fuzz::keep(button.title.size());
        fuzz::keep(button.tag);
    }
}

void readDetail(const MyorderDetailModel& detail) {
    using D = MyorderDetailModel;
    fuzz::readFields(detail, {&D::status, &D::iscomment, &D::canrefund, &D::refundid, &D::orderid, &D::address,
                              &D::mobile, &D::realname, &D::price, &D::thumb, &D::title, &D::total, &D::deductprice,
                              &D::deductcredit, &D::deductcredit6, &D::deductcredit11, &D::deductcredit2});
}

// The list as my orders installs it, each page answered with `answer` at once.
void loadPages(const kit::Json& answer) {
    auto host = std::make_shared<kit::ui::View>(kit::ui::Rect{0, 0, 375, 667});
    auto table = std::make_shared<kit::ui::TableView>(kit::ui::Rect{0, 0, 375, 667});
    host->addSubview(table);
    auto list = PagedList<MyorderModel>::install(
        table, host, [&answer](int, NetworkTool::Callback done, NetworkTool::Failure) { done(answer); },
        &MyorderModel::fromJson, PagedList<MyorderModel>::EndRefreshing::OnSend);
    fuzz::settle();  // the header's first page
    list->load(true);
    fuzz::keep(list->rows.size());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    fuzz::setUpViews();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto rowCell = std::make_shared<MyOrderTableviewCell>();
    const auto goodsCell = std::make_shared<MyOrderDetailGoodsCell>();

    const kit::Json answer = kit::parseJson(fuzz::text(data, size));
    loadPages(answer);
    // The readers of whole answers, tried on every object (the walk finds nested answers too).
    fuzz::forEachNode(answer, [&](const kit::Json& node) {
        const auto row = MyorderModel::fromJson(node);
        readRow(row);
        rowCell->setModel(row);

        for (const auto& detail : {MyorderDetailModel::fromListAnswer(node), MyorderDetailModel::fromPaymentAnswer(node)}) {
            readDetail(detail);
            goodsCell->setModel(detail);
        }

        const auto application = RefundViewController::fromRefundState(node);
        fuzz::readFields(*application, {&RefundViewController::orderid, &RefundViewController::refundid,
                                        &RefundViewController::refundprice});
        application->view();  // shows the amount
        const auto change = ChangeRefundViewController::fromRefundState(node, kit::member(node, "statusstr"));
        using C = ChangeRefundViewController;
        fuzz::readFields(*change, {&C::createtime, &C::reason, &C::reply, &C::statusstr, &C::orderid, &C::refundid,
                                   &C::refundprice});
        change->view();  // shows the request
    });
    fuzz::settle();
    return 0;
}
