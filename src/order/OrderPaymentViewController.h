#pragma once
// What the payment pages of fruit orders and of tree and dog orders share: the order to pay (its
// number and amount) and the payment ways the service allows for it — cloud fruit (after a
// question), Alipay (a row without an action) and WeChat Pay (the service's web payment page).
// A page derives from it, sets its title in viewDidLoad before calling this one, and says what
// the question reads and where a successful cloud-fruit payment leads.
//
// A payment or a WeChat start that is under way switches its button off; any answer or a failure
// ("网络异常") switches it on again, so one tap sends one request.
#include "kit/foundation/Json.h"
#include "kit/ui/Button.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The order to pay, from the order-to-pay answer's `result`.
struct OrderNumberModel {
    std::string ordersn;  // `order`.ordersn: the number shown
    std::string price;    // `order`.price, as the service formats it ("0.00")
    kit::Json wechat;     // `wechat`.success: 1 allows WeChat Pay
    kit::Json alipay;     // `alipay`.success: 1 allows Alipay
    std::string to;       // not filled here
};

// The address of the service's web payment page for a WeChat token. The token goes in as the
// service gave it ("a+b&c" stays so, since the page reads it so); only what cannot stand in an
// address at all (blanks, control characters, non-ASCII bytes, "#", quotes, brackets, ...) is
// percent-encoded.
std::string weChatPageAddress(std::string_view serviceBaseAddress, std::string_view token);

class OrderPaymentViewController : public kit::ui::ViewController,
                                   public kit::ui::TableViewDataSource,
                                   public kit::ui::TableViewDelegate {
public:
    // --- inputs ---
    std::string orderid;
    std::string openid;

    // --- state ---
    OrderNumberModel model;
    bool success = false;  // whether the cloud-fruit row is offered
    kit::Json current;     // `credit`.current; kept, not shown
    kit::Json status;      // the last payment answer's status, as it came
    std::shared_ptr<kit::ui::TableView> myTV;
    std::shared_ptr<kit::ui::Button> cloudfruitbtn;  // declared for the interface; never set or read

    void viewDidLoad() override;

    void getdate();
    void getTableView();
    // The question before a cloud-fruit payment (also "立即支付").
    void cloudfruitWithBtn();
    void weichatBtn();

    int numberOfSectionsInTableView(kit::ui::TableView&) override { return 2; }
    int numberOfRowsInSection(kit::ui::TableView&, int section) override;
    std::shared_ptr<kit::ui::TableViewCell> cellForRowAtIndexPath(kit::ui::TableView&, kit::ui::IndexPath) override;
    double heightForRowAtIndexPath(kit::ui::TableView&, kit::ui::IndexPath path) override {
        return path.section == 0 ? 41 : 58;
    }
    // Selecting a row (the Alipay row included) does nothing.
    void didSelectRowAtIndexPath(kit::ui::TableView&, kit::ui::IndexPath) override {}

protected:
    // The question asked before a cloud-fruit payment.
    virtual std::string payQuestion() const = 0;
    // After "确定" of "支付成功", with the payment answer.
    virtual void paymentSucceeded(const kit::Json& answer) = 0;
    // Loading: runs after the order-to-pay request went out and before the table is built.
    virtual void orderRequested() {}
    // The order-to-pay answer, before the page reads it.
    virtual void orderAnswerArrived(const kit::Json&) {}
    void returnToRoot();

private:
    enum class PayRow { PayNow, CloudFruit, Alipay, WeChat };
    std::vector<PayRow> payRows() const;
    void orderArrived(const kit::Json& answer);
    void pay();
    void paymentAnswered(const kit::Json& answer);
    void weChatAnswered(const kit::Json& answer);
    // The buttons on show follow paying_ and startingWeChat_.
    void updateButtons();
    bool buttonEnabled(PayRow row) const { return row == PayRow::WeChat ? !startingWeChat_ : !paying_; }

    bool paying_ = false;          // a cloud-fruit payment is under way
    bool startingWeChat_ = false;  // a WeChat start is under way
};
