#pragma once
// The header of the tree page's grid: the picture above the tree and, on a tree with a guard dog,
// the dog walking across it (one point every 0.01 s, re-entering at the left edge) and its food
// bowl, which feeds the dog when tapped.
#include "farm/MyTreeDetailModel.h"

#include "kit/foundation/RunLoop.h"
#include "kit/ui/Button.h"
#include "kit/ui/CollectionView.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/ViewController.h"

#include <memory>

class MyFruitTreeDetailReusableView : public kit::ui::CollectionReusableView {
public:
    static constexpr double kHeight = 350;

    MyFruitTreeDetailReusableView();
    ~MyFruitTreeDetailReusableView() override;

    std::shared_ptr<kit::ui::ImageView> imageIV;      // the picture "shanm"
    std::shared_ptr<kit::ui::Button> lostBtn;         // "果树丢失情况", hidden
    std::shared_ptr<const MyTreeDetailModel> model;
    std::shared_ptr<kit::ui::ImageView> foodimageIV;  // the food bowl
    std::shared_ptr<kit::ui::ImageView> dogimage;     // the walking dog
    std::shared_ptr<kit::ui::ImageView> eatfoodIV;    // the eating dog, while a meal is shown
    std::shared_ptr<kit::Timer> mytimer;              // the walk, while it runs
    // The screen that presents the header's alerts.
    std::weak_ptr<kit::ui::ViewController> delegate;

    // Keeps the record and puts the bowl and the dog in place (once: giving the record again
    // changes nothing but the record), then starts the walk.
    void setModel(std::shared_ptr<const MyTreeDetailModel> tree);
    // The walk runs while the header has a dog and the tree page is shown.
    void startWalk();
    void stopWalk();
    // One step of the walk.
    void moveBtn();
    // A tap on the bowl: asks the service to feed the dog.
    void foodimageBtn();

private:
    // Shows the eating dog (in place of an earlier one) fading out, then the bowl after the meal.
    void showMeal();
};
