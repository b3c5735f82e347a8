#pragma once
// The rows of the orchard lists and of the adoption orders. The list fills a row with setModel and
// gives the row's button its row as tag and its action.
#include "farm/OrchardListModels.h"
#include "farm/UsertillageorderModel.h"

#include "kit/foundation/RunLoop.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableViewCell.h"

#include <memory>

// A row of my trees (131 high): goods, state, trees, yield, and one button whose meaning follows
// the state (plant, care, harvest, delete the order).
class MyTreeListCell : public kit::ui::TableViewCell {
public:
    MyTreeListCell();

    std::shared_ptr<kit::ui::ImageView> fruitImage;
    std::shared_ptr<kit::ui::Label> nameLabel;
    std::shared_ptr<kit::ui::Label> statusLabel;
    std::shared_ptr<kit::ui::Label> sumTreeLabel;
    std::shared_ptr<kit::ui::Label> outputLabel;     // yield per tree, "30% ~ 50%"
    std::shared_ptr<kit::ui::Label> allOutputLabel;  // yield of the order, "6~10"
    std::shared_ptr<kit::ui::Button> conserveBTN;
    MyTreeModel model;

    // A state the list has no words for shows no status and no button title.
    void setModel(const MyTreeModel& record);
};

// A row of friends' trees (140 high) with a live countdown to the tree's ripening: one repeating
// 1-second timer per cell, started by setModel (the first tick comes a second later; until then
// the countdown texts are empty) and stopped when the time is reached, when the cell is given
// another row or when the cell goes.
class OtherFruitFoodCell : public kit::ui::TableViewCell {
public:
    OtherFruitFoodCell();
    ~OtherFruitFoodCell() override;

    std::shared_ptr<kit::ui::Label> userinfoLabel;
    std::shared_ptr<kit::ui::Label> titleLabel;
    std::shared_ptr<kit::ui::Label> totalLabel;
    std::shared_ptr<kit::ui::ImageView> thumbIV;
    std::shared_ptr<kit::ui::Label> timeLabel;
    std::shared_ptr<kit::ui::Label> statusLabel;
    std::shared_ptr<kit::ui::Button> pickBtn;
    OtherFruitFoodModel model;
    std::shared_ptr<kit::Timer> mytimer;  // while the countdown runs

    void setModel(const OtherFruitFoodModel& record);
    // One tick of the countdown. The hours count whole days too, so a tree a day away is not ripe.
    void timerFireMethod();

private:
    void stopCountdown();
};

// A row of my harvested fruit (140 high); the trade button shows only while fruit is left.
class MyFruitFoodCell : public kit::ui::TableViewCell {
public:
    MyFruitFoodCell();

    std::shared_ptr<kit::ui::Label> ordersnLabel;
    std::shared_ptr<kit::ui::ImageView> thumbIV;
    std::shared_ptr<kit::ui::Label> titleLabel;
    std::shared_ptr<kit::ui::Label> priceLabel;
    std::shared_ptr<kit::ui::Label> seedmoney1;  // harvested in all
    std::shared_ptr<kit::ui::Label> seedmoney2;  // left
    std::shared_ptr<kit::ui::Button> tradingBtn;
    FruitFoodModel model;

    void setModel(const FruitFoodModel& record);
};

// A row of my adoption orders (191 high). The comment button has no action.
class UsertillageOrderCell : public kit::ui::TableViewCell {
public:
    UsertillageOrderCell();

    std::shared_ptr<kit::ui::Label> ordersnLabel;
    std::shared_ptr<kit::ui::Label> statusstrLabel;
    std::shared_ptr<kit::ui::ImageView> thumbIV;
    std::shared_ptr<kit::ui::Label> titleLabel;
    std::shared_ptr<kit::ui::Label> priceLabel;
    std::shared_ptr<kit::ui::Label> totalLabel;
    std::shared_ptr<kit::ui::Label> sumpriceLabel;
    std::shared_ptr<kit::ui::Button> iscommentBtn;
    UsertillageorderModel model;

    void setModel(const UsertillageorderModel& record);
};
