#pragma once
// The goods block of the fruit goods detail: name, price, sold count, the two coin lines and the
// quantity stepper (minus, the quantity field, plus, ten-fold), capped by the goods' `maxbuy`
// (below 1: no limit). The quantity stays within 1 … 2147483647 and every step is computed
// without overflow; coin amounts are 64-bit products. The field takes no typing: it shows the
// quantity the stepper counted.
//
// After every tap of a stepper button, whatever it changed, the block posts "fruitnumberofbuy"
// with the field's text under "text" (the buy bar keeps it). A step that meets the limit shows
// "您最多可购买%d件" through `delegate`.
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/TextField.h"
#include "kit/ui/ViewController.h"
#include "store/FruitCommodityDetailModel.h"

#include <cstdint>
#include <memory>
#include <string>

class FruitDetailListView : public kit::ui::View {
public:
    // Builds the block's views (as its interface file holds them), then awakeFromNib().
    explicit FruitDetailListView(const kit::ui::Rect& frame = {});

    std::shared_ptr<kit::ui::Label> nameLabel;
    std::shared_ptr<kit::ui::Label> priceLabel;
    std::shared_ptr<kit::ui::Label> didexchangeLabel;      // sold count
    std::shared_ptr<kit::ui::Label> canexchangeLabel;      // fruit coins for the quantity
    std::shared_ptr<kit::ui::Label> canexchangeseedLabel;  // seed coins for the quantity
    std::shared_ptr<kit::ui::TextField> numberTF;
    std::shared_ptr<kit::ui::Button> dicBtn;  // tag 0
    std::shared_ptr<kit::ui::Button> addBtn;  // tag 1
    std::shared_ptr<kit::ui::Button> tenBtn;  // tag 2
    std::int32_t number = 1;
    std::shared_ptr<FruitCommodityDetailModel> fruitDetailModel;
    std::weak_ptr<kit::ui::ViewController> delegate;  // the detail page: presents the alerts
    std::string fruitsum;  // the last fruit-coin amount
    std::string seedsum;   // the last seed-coin amount

    // Keeps the record and fills the labels; the quantity stays as it is.
    void setFruitDetailModel(std::shared_ptr<FruitCommodityDetailModel> model);
    // One tap: tag 0 minus, 1 plus, 2 ten-fold; then posts "fruitnumberofbuy".
    void clickBtn(int tag);

    void layoutSubviews() override;

private:
    void awakeFromNib();
    // Counts to `quantity`: `number`, the coin lines and the field.
    void count(std::int32_t quantity);
    // A step that met the limit `most`: counts to it and says so.
    void capAt(std::int32_t most);
};
