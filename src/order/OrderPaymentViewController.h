#pragma once
// What the payment pages of fruit orders and of tree and dog orders share: the order to pay (its
// number and amount) and the payment ways the service allows for it — cloud fruit (after a
// question), Alipay (a row without an action) and WeChat Pay (the service's web payment page).
// A page derives from it, sets its title in viewDidLoad before calling this one, and says what
// the question reads and where a successful cloud-fruit payment leads.
#include "kit/foundation/Json.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

#include <memory>
#include <string>
#include <vector>

// The order to pay, from the order-to-pay answer's `result`.
struct OrderNumberModel {
    std::string ordersn;  // `order`.ordersn: the number shown
    std::string price;    // `order`.price, as the service formats it ("0.00")
    kit::Json wechat;     // `wechat`.success: 1 allows WeChat Pay
    kit::Json alipay;     // `alipay`.success: 1 allows Alipay
    std::string to;       // not filled here
};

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

    void viewDidLoad() override;

    void getdate();
    void getTableView();
    void cloudfruitWithBtn();
    void weichatBtn();

    int numberOfSectionsInTableView(kit::ui::TableView&) override { return 2; }
    int numberOfRowsInSection(kit::ui::TableView&, int section) override;
    std::shared_ptr<kit::ui::TableViewCell> cellForRowAtIndexPath(kit::ui::TableView&, kit::ui::IndexPath) override;
    double heightForRowAtIndexPath(kit::ui::TableView&, kit::ui::IndexPath path) override {
        return path.section == 0 ? 41 : 58;
    }

protected:
    // The question asked before a cloud-fruit payment.
    virtual std::string payQuestion() const = 0;
    // After "确定" of "支付成功", with the payment answer.
    virtual void paymentSucceeded(const kit::Json& answer) = 0;
    void returnToRoot();

private:
    enum class PayRow { PayNow, CloudFruit, Alipay, WeChat };
    std::vector<PayRow> payRows() const;
    void orderArrived(const kit::Json& answer);
    void pay();
    void paymentAnswered(const kit::Json& answer);
};
