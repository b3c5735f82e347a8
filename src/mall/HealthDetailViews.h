#pragma once
// The views of the health goods detail: the header (the goods' picture in a banner, the name and
// price block with the stepper), the row of detail pictures and the buy bar.
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageCarousel.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableViewCell.h"
#include "kit/ui/TextField.h"
#include "store/HealthCommdityDetailModel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class HealthDetailViewController;

// The name and price block with the quantity stepper (minus, the quantity field, plus): any
// quantity from 1 up to 2147483647, no other limit. The field takes no typing. After either button,
// whatever it changed, the block posts "healthnumberofbuy" with the field's text under "text".
class HealthDetailListView : public kit::ui::View {
public:
    // Builds the block's views (as its interface file holds them), then awakeFromNib().
    explicit HealthDetailListView(const kit::ui::Rect& frame = {});

    std::shared_ptr<kit::ui::Label> nameLabel;
    std::shared_ptr<kit::ui::Label> priceLabel;
    // Fixed texts of the block.
    std::shared_ptr<kit::ui::Label> didexchangeLabel;
    std::shared_ptr<kit::ui::Label> seedsLabel;
    std::shared_ptr<kit::ui::Label> fruitLabel;
    std::shared_ptr<kit::ui::Label> fruitcoinLabel;
    std::shared_ptr<kit::ui::TextField> numberTF;
    std::shared_ptr<kit::ui::Button> dicBtn;  // tag 0
    std::shared_ptr<kit::ui::Button> addBtn;  // tag 1
    std::int32_t number = 1;
    std::shared_ptr<HealthCommdityDetailModel> healthDetailModel;

    // Keeps the record; shows its `title` and `costprice`.
    void setHealthDetailModel(std::shared_ptr<HealthCommdityDetailModel> model);
    // One tap: tag 0 minus, 1 plus; then posts "healthnumberofbuy".
    void clickBtn(int tag);

    void layoutSubviews() override;

private:
    void awakeFromNib();
};

// The banner (W × 300, turning every 2 seconds; a tap does nothing) with the name and price block
// under it.
class HealthHeaderView : public kit::ui::View {
public:
    explicit HealthHeaderView(const kit::ui::Rect& frame);

    std::shared_ptr<HealthCommdityDetailModel> detailModel;
    std::shared_ptr<kit::ui::ImageCarousel> cycleScrollview;
    std::shared_ptr<HealthDetailListView> itemDV;

    void setDetailModel(std::shared_ptr<HealthCommdityDetailModel> model);

private:
    void getUI();
};

// The detail pictures, 350 points high each, one under the other. The cell keeps one image view per
// address; filling it again replaces them.
class HealthDetailViewCell : public kit::ui::TableViewCell {
public:
    HealthDetailViewCell();

    std::shared_ptr<HealthCommdityDetailModel> model;

    void setModel(std::shared_ptr<HealthCommdityDetailModel> record);
    const std::vector<std::shared_ptr<kit::ui::ImageView>>& imageViews() const { return imageViews_; }
    void prepareForReuse() override;

private:
    std::vector<std::shared_ptr<kit::ui::ImageView>> imageViews_;
};

// The buy bar: "返回商城" returns to the root of the page's navigation stack (the mall); "加入购物车"
// adds the goods to the local cart table only (no service request; the quantity is not kept);
// "立即购买" opens the health order page with the quantity last announced ("healthnumberofbuy"; 1
// before any); "购物车" does nothing. The last three do nothing before the goods record has come.
class HealthBuyItemView : public kit::ui::View {
public:
    explicit HealthBuyItemView(const kit::ui::Rect& frame);

    std::weak_ptr<HealthDetailViewController> delegate;
    std::shared_ptr<kit::ui::Button> homeBtn;         // tag 0
    std::shared_ptr<kit::ui::Button> addshopCartBtn;  // tag 1
    std::shared_ptr<kit::ui::Button> oderBtn;         // tag 2
    std::shared_ptr<kit::ui::Button> shopCartBtn;     // tag 3
    std::string count;  // the quantity last announced; empty before the first
    std::shared_ptr<HealthCommdityDetailModel> model;

    void addcount(const kit::Notification& notification);
    void clickBtn(int tag);

private:
    void addToCart();
    void buyNow();

    kit::Observation countObservation_;
};
