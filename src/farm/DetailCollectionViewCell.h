#pragma once
// One cell of the tree page's grid (reuse identifier "cell"): the image of the tree's growth stage.
#include "kit/ui/CollectionView.h"
#include "kit/ui/ImageView.h"

#include <memory>

class DetailCollectionViewCell : public kit::ui::CollectionViewCell {
public:
    DetailCollectionViewCell() {
        fruitTreeIV->outletName = "fruitTreeIV";
        contentView()->addSubview(fruitTreeIV);
    }
    void layoutSubviews() override {
        CollectionViewCell::layoutSubviews();
        fruitTreeIV->setFrame(contentView()->bounds());
    }

    std::shared_ptr<kit::ui::ImageView> fruitTreeIV = std::make_shared<kit::ui::ImageView>();
};
