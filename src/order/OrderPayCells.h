#pragma once
// The rows of the order payment pages: a label and its value, a payment button, and the Alipay row.
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableViewCell.h"

#include <memory>

class OrderPayCell : public kit::ui::TableViewCell {
public:
    OrderPayCell();
    std::shared_ptr<kit::ui::Label> nameLabel;
    std::shared_ptr<kit::ui::Label> numberLabel;
    void layoutSubviews() override;
};

// A payment button with rounded corners.
class PayBtnCell : public kit::ui::TableViewCell {
public:
    PayBtnCell();
    std::shared_ptr<kit::ui::Button> payBtn;
    void layoutSubviews() override;
};

class AlipayCell : public kit::ui::TableViewCell {
public:
    AlipayCell();
    std::shared_ptr<kit::ui::ImageView> thumbIV;
    std::shared_ptr<kit::ui::Label> nameLabel;
    std::shared_ptr<kit::ui::ImageView> bqIV;
    std::shared_ptr<kit::ui::Label> testLabel;
    void layoutSubviews() override;
};
