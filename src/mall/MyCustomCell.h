#pragma once
// One row of the shop cart: the goods' picture, title, promotional price, the quantity between its
// minus and plus buttons, and the selection mark. The buttons act only while the row is selected;
// they hand the cell and their tag (11 minus, 12 plus) to the delegate.
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableViewCell.h"
#include "mall/GoodsInfoModel.h"

#include <memory>

class MyCustomCell;

class MyCustomCellDelegate {
public:
    virtual ~MyCustomCellDelegate() = default;
    virtual void btnClick(MyCustomCell& cell, int flag) = 0;
};

class MyCustomCell : public kit::ui::TableViewCell {
public:
    static constexpr int kMinus = 11;
    static constexpr int kPlus = 12;

    MyCustomCell();

    std::weak_ptr<MyCustomCellDelegate> delegate;
    std::shared_ptr<kit::ui::ImageView> goodsImgV;
    std::shared_ptr<kit::ui::Label> goodsTitleLab;
    std::shared_ptr<kit::ui::Label> priceTitleLab;
    std::shared_ptr<kit::ui::Label> priceLab;
    std::shared_ptr<kit::ui::Label> goodsNumLab;
    std::shared_ptr<kit::ui::Label> numCountLab;
    std::shared_ptr<kit::ui::Button> deleteBtn;  // minus
    std::shared_ptr<kit::ui::Button> addBtn;     // plus
    std::shared_ptr<kit::ui::ImageView> isSelectImg;
    bool selectState = false;
    std::shared_ptr<GoodsInfoModel> goodsModel;

    // Keeps the row and shows it.
    void setGoodsModel(std::shared_ptr<GoodsInfoModel> model);
    void deleteBtnAction(kit::ui::Button& sender);
    void addBtnAction(kit::ui::Button& sender);
};
