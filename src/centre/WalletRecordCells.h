#pragma once
// The rows of the wallet's record lists; the list fills a row with setModel, which writes every
// label each time (a reused cell keeps nothing of the row it showed before).
#include "centre/WalletRecords.h"

#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableViewCell.h"

#include <memory>

// A withdrawal record (69 high): the fixed service image, the time, the amount and the status and
// type in words.
class WithrecordCell : public kit::ui::TableViewCell {
public:
    WithrecordCell();

    // The image every row shows, under the service's address.
    static constexpr const char* kImagePath = "/addons/ewei_shop/template/mobile/default/static/images/woqu.png";

    std::shared_ptr<kit::ui::ImageView> imageIV;
    std::shared_ptr<kit::ui::Label> timeLabel;
    std::shared_ptr<kit::ui::Label> moneyLabel;
    std::shared_ptr<kit::ui::Label> statusLabel;
    std::shared_ptr<kit::ui::Label> typeLabel;
    RecordModel model;

    // "1" 提现成功, "0" 提现审核中, "-1" 提现被拒绝; type "1" 审核状态, "0" 充值状态; other values
    // show no words.
    static const char* statusWords(const kit::Json& status);
    static const char* typeWords(const kit::Json& type);
    void setModel(const RecordModel& record);
};

// A commission (60 high): the order number, the time, "+" and the amount, the status as it came.
class MyCommissionCell : public kit::ui::TableViewCell {
public:
    MyCommissionCell();

    std::shared_ptr<kit::ui::Label> orderidLabel;
    std::shared_ptr<kit::ui::Label> timeLabel;
    std::shared_ptr<kit::ui::Label> moneyLabel;
    std::shared_ptr<kit::ui::Label> statusLabel;
    MyCommissionModel model;

    void setModel(const MyCommissionModel& record);
};

// A dividend (77 high): the time, the amount and the equity it was paid on.
class SharebonusCell : public kit::ui::TableViewCell {
public:
    SharebonusCell();

    std::shared_ptr<kit::ui::Label> timeLabel;
    std::shared_ptr<kit::ui::Label> moneyLabel;
    std::shared_ptr<kit::ui::Label> numLabel;
    SharebonusModel model;

    void setModel(const SharebonusModel& record);
};
