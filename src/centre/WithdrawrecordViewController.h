#pragma once
// 提现记录: the withdrawal records (type "1"), page 1 only: a pull-down reloads it, there is no
// footer. Opened with `openid` by the owner's centre. Each answer goes to the debug log, without
// its secret members (the client's answer line).
#include "centre/WalletRecordCells.h"
#include "centre/WalletRecordList.h"

class WithdrawrecordViewController : public WalletRecordList<RecordModel, WithrecordCell> {
public:
    void viewDidLoad() override;
    // The header's action: page 1 in place of the rows.
    void getDateheader();
};
