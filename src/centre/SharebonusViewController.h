#pragma once
// 分红列表: the dividends paid on the user's equity, page by page. Only an answer of status 1 is
// taken: any other keeps the rows shown and the page counter. Opened with `openid` by the owner's
// centre.
#include "centre/WalletRecordCells.h"
#include "centre/WalletRecordList.h"

class SharebonusViewController : public WalletRecordList<SharebonusModel, SharebonusCell> {
public:
    void viewDidLoad() override;
    void getDateheader();  // the header's action: page 1
    void getDatefooter();  // the footer's action: the next page
};
