#pragma once
// The commission list (推广佣金; the page has no title): the commissions earned on orders, page by
// page, rows of "0.00" left out. Every page-1 answer sets the right bar button "累计收益:{total}元"
// from its `commissioncount` (an answer without one keeps the button there was); the button does
// nothing. Opened with `openid` by the owner's centre. Each answer, of page 1 or a later page,
// goes to the debug log without its secret members (the client's answer line).
#include "centre/WalletRecordCells.h"
#include "centre/WalletRecordList.h"

#include <string>

class MyCommissionViewController : public WalletRecordList<MyCommissionModel, MyCommissionCell> {
public:
    std::string commissioncount;  // the right bar button's title

    void viewDidLoad() override;
    void getWithHeadDate();  // the header's action: page 1
    void getWithFoodDate();  // the footer's action: the next page
    void backBtn() {}        // the right bar button's action

private:
    void headerAnswered(const kit::Json& answer);
};
