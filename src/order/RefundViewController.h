#pragma once
// The refund pages of a shop order. My orders and the order detail open them after a refund-state
// request (openRefundPage): the application (申请退款) when the order has no refund request yet,
// the change page (修改退款) when it has one.
//
// The application: one of three fixed reasons (picked from a picker at the bottom of the page),
// an optional note, the refund amount as the service gave it, and the submit button, which is off
// while its request runs. "申请退款成功" and its "确定" pop the page. Opened with `come` it takes
// the screen that opened it (`opener`: the order detail, or the change page) off the stack, so
// that Back and "确定" lead to the screen below that one.
//
// The change page shows the request under way and either withdraws it ("取消成功", then back) or
// opens the application again (`come` "change"), which files under the same refund id.
#include "kit/foundation/Json.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/PickerView.h"
#include "kit/ui/TextField.h"
#include "kit/ui/ViewController.h"

#include <array>
#include <memory>
#include <string>

class RefundViewController : public kit::ui::ViewController,
                             public kit::ui::PickerViewDataSource,
                             public kit::ui::PickerViewDelegate {
public:
    static constexpr std::array<const char*, 3> infoArr{"买家缺货", "拍错了/订单信息错误", "不想要了"};

    // --- inputs ---
    kit::Json orderid;
    kit::Json refundid;     // the request's id, "0" when there is none
    kit::Json refundprice;  // the amount, shown as its text
    std::string come;       // "detail" or "pay" (the order detail), "change" (the change page), or none
    std::weak_ptr<kit::ui::ViewController> opener;  // with `come`: the screen taken off the stack

    // --- outlets ---
    std::shared_ptr<kit::ui::Label> refundLabel;  // the reason; a tap opens the picker
    std::shared_ptr<kit::ui::TextField> refundTF;  // the note
    std::shared_ptr<kit::ui::Label> moneyLabel;
    std::shared_ptr<kit::ui::Button> confirmBtn;
    std::shared_ptr<kit::ui::PickerView> myPV;  // made on the first tap on the reason
    std::shared_ptr<kit::ui::Button> btn;       // its "完成"

    void viewDidLoad() override;
    void touchesBegan() override { view()->endEditing(true); }
    // Shows the reason picker and its "完成" along the bottom of the page.
    void refundAction();
    // "完成": takes the picker away.
    void hidenBtn();
    // Files the request.
    void confirm();

    int numberOfComponentsInPickerView(kit::ui::PickerView&) override { return 1; }
    int numberOfRowsInComponent(kit::ui::PickerView&, int) override { return static_cast<int>(infoArr.size()); }
    double rowHeightForComponent(kit::ui::PickerView&, int) override { return 50; }
    std::shared_ptr<kit::ui::View> viewForRow(kit::ui::PickerView&, int row, int component,
                                              std::shared_ptr<kit::ui::View> reusing) override;
    void didSelectRow(kit::ui::PickerView&, int row, int component) override;

    // The application a refund-state answer opens: the id, refund id and amount of `result`.order.
    static std::shared_ptr<RefundViewController> fromRefundState(const kit::Json& answer);

private:
    void answered(const kit::Json& answer);
};

class ChangeRefundViewController : public kit::ui::ViewController {
public:
    // --- inputs ---
    kit::Json createtime, reason, reply;  // the request: when, why, the note
    kit::Json statusstr;                  // the order's status text
    kit::Json orderid, refundid, refundprice;

    // --- outlets ---
    std::shared_ptr<kit::ui::Label> createtimeLabel, replyLabel, reasonLabel, statusstrLabel;
    std::shared_ptr<kit::ui::Button> changeBtn;  // tag 0: change the request
    std::shared_ptr<kit::ui::Button> cancelBtn;  // tag 1: withdraw it

    void viewDidLoad() override;
    void clickBtn(kit::ui::Button& sender);

    // The change page a refund-state answer opens: the request of `result`.refund, the ids and the
    // amount of `result`.order, and the order's status text.
    static std::shared_ptr<ChangeRefundViewController> fromRefundState(const kit::Json& answer, kit::Json statusstr);

private:
    void withdrawn(const kit::Json& answer);
};

// Pushes on `from`'s stack the page a refund-state answer leads to: for the button tag 1 the change
// page (with `statusstr`), else the application (with `come`, and `from` as its opener).
void openRefundPage(kit::ui::ViewController& from, const kit::Json& answer, int tag, const std::string& come,
                    const kit::Json& statusstr);
