#pragma once
// A mall goods tile: picture, name, current price and a buy button. The cell attaches no action to
// the button; the mall screens do.
#include "kit/ui/Button.h"
#include "kit/ui/CollectionView.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "store/CommodityModel.h"

#include <memory>

class ShowItemCell : public kit::ui::CollectionViewCell {
public:
    ShowItemCell();

    std::shared_ptr<kit::ui::ImageView> commodityImage;
    std::shared_ptr<kit::ui::Label> nameLabel;
    std::shared_ptr<kit::ui::Label> priceLabel;
    std::shared_ptr<kit::ui::Button> buyBtn;

    const CommodityModel& commodity() const { return commodity_; }
    // Keeps the record and shows it: the picture at `img` (the "placeholder" image until it has
    // loaded, or for good when it cannot), `name`, `pricenow` as it stands, and the button title
    // "立即购买" for dog goods (`dog` is "dog"), "立即认耕" otherwise.
    void setCommodity(const CommodityModel& commodity);

    void layoutSubviews() override;

private:
    CommodityModel commodity_;
};

#include "kit/ui/CollectionView.h"
#include "kit/ui/Window.h"

// The two-column grid of goods tiles that the tillage tab and the malls show, over the whole
// screen: tiles of half the screen's width less the margins and 250 high ("cell", a ShowItemCell),
// a section header of type Header ("header"), `headerHeight` high when the layout fixes it (0: the
// delegate sizes it). `owner` is the grid's data source and delegate; the grid is added to its view.
template <class Header, class Owner>
std::shared_ptr<kit::ui::CollectionView> addGoodsGrid(Owner& owner, double headerHeight = 0) {
    const auto screen = kit::ui::mainScreenBounds().size;
    kit::ui::CollectionViewFlowLayout layout;
    layout.itemSize = {screen.width * 0.5 - 10 - 5, 250};
    layout.sectionInset = {10, 10, 10, 10};
    layout.minimumLineSpacing = 5;
    layout.minimumInteritemSpacing = 5;
    if (headerHeight > 0) layout.headerReferenceSize = {screen.width, headerHeight};
    auto grid = std::make_shared<kit::ui::CollectionView>(kit::ui::Rect{0, 0, screen.width, screen.height}, layout);
    grid->outletName = "coll";
    grid->backgroundColor = kit::ui::Color::white();
    grid->showsVerticalScrollIndicator = false;
    grid->setDataSource(kit::ui::weakFrom(&owner));
    grid->setDelegate(kit::ui::weakFrom(&owner));
    grid->registerCell("cell", [] { return std::make_shared<ShowItemCell>(); });
    grid->registerSupplementaryView(kit::ui::CollectionView::elementKindSectionHeader, "header",
                                    [] { return std::make_shared<Header>(); });
    owner.view()->addSubview(grid);
    return grid;
}
