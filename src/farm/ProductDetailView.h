#pragma once
// The price and quantity block of the tillage goods detail: name, price, sales, growing days and
// the seed-coin line, and the quantity stepper (minus, the quantity field, plus, ten-fold) bounded
// by the goods record's limits: it never leaves 1 … the most the record allows in one order.
//
// After every tap of a stepper button it posts "tillagenumberofbuy" with the field's text under
// "text". The notification "dog" hides the four seedling-only labels. Limit alerts are presented on
// `delegate`.
#include "farm/TillageGoodsModels.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/TextField.h"
#include "kit/ui/ViewController.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ProductDetailView : public kit::ui::View {
public:
    // Builds the block's views (as its interface file holds them), then awakeFromNib().
    explicit ProductDetailView(const kit::ui::Rect& frame = {});

    std::shared_ptr<kit::ui::Label> nameLabel;
    std::shared_ptr<kit::ui::Label> priceLabel;
    std::shared_ptr<kit::ui::Label> yujiproductLabel;
    std::shared_ptr<kit::ui::Label> productLabel;
    std::shared_ptr<kit::ui::Label> growdayLabel;
    std::shared_ptr<kit::ui::Label> dayLabel;
    std::shared_ptr<kit::ui::Label> seedLabel;
    std::shared_ptr<kit::ui::TextField> numberTF;
    std::shared_ptr<kit::ui::Label> salesLabel;
    std::shared_ptr<kit::ui::Button> dicBtn;  // tag 0
    std::shared_ptr<kit::ui::Button> addBtn;  // tag 1
    std::shared_ptr<kit::ui::Button> tenBtn;  // tag 2
    std::int32_t number = 1;
    std::shared_ptr<TillageCommodityDetailModel> detailModel;
    std::weak_ptr<kit::ui::ViewController> delegate;  // the detail page
    std::shared_ptr<TillageDogModel> dogmodel;
    std::string pcate;  // set for dogs only
    std::string sum;    // the last seed-coin figure

    void setDetailModel(std::shared_ptr<TillageCommodityDetailModel> model);
    void setDogmodel(std::shared_ptr<TillageDogModel> model);
    // Hides the seedling-only labels.
    void dog();
    // The stepper: tag 0 minus, 1 plus, 2 ten-fold; then posts "tillagenumberofbuy".
    void clickBtn(int tag);

    void layoutSubviews() override;

private:
    void awakeFromNib();
    void minus();
    void plus();
    void tenfoldSeedling();
    void tenfoldDog();
    // Whether the dog shown may be bought more than one at a time.
    bool multiUnitDog() const;
    // The most seedlings the stepper may reach; nullopt when it shows no seedling. 0 when the user
    // may buy none: then it has shown the refusal's alert.
    std::optional<std::int64_t> seedlingLimit() const;
    // Counts to `quantity` (at least 1): the field, `number` and the seed-coin line.
    void count(std::int64_t quantity);
    // Sets a bound the stepper stopped at; the seed-coin line follows.
    void stopAt(std::int64_t bound);
    void alert(const std::string& message, bool withCancel = false) const;

    kit::Observation dogObservation_;
};
