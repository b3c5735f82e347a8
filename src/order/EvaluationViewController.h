#pragma once
// The evaluation screen: the goods of one adoption order (image, title, price, quantity), a
// five-star rating whose grade a label names, a note field and an image strip. Nothing is read
// back or sent. No screen of the application opens it (the link mivo://evaluation does).
//
// The order record lives in the orchard area, above this one: the screen takes any record with the
// goods fields `thumb`, `title`, `price` and `total` (UsertillageorderModel) through setModel().
#include "kit/foundation/Json.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/StarRatingView.h"
#include "kit/ui/TextField.h"
#include "kit/ui/ViewController.h"

#include <memory>

class EvaluationViewController : public kit::ui::ViewController, public kit::ui::StarRatingViewDelegate {
public:
    // --- input: the goods of the order evaluated ---
    struct Goods {
        kit::Json thumb, title, price, total;
    };
    Goods model;
    template <class Order>
    void setModel(const Order& order) {
        model = {order.thumb, order.title, order.price, order.total};
    }
    template <class Order>
    static std::shared_ptr<EvaluationViewController> make(const Order& order) {
        auto screen = std::make_shared<EvaluationViewController>();
        screen->setModel(order);
        return screen;
    }
    // An adoption-order row to try the screen with (an element of the adoption-order list answer).
    static kit::Json sampleOrder();

    // --- outlets ---
    std::shared_ptr<kit::ui::ImageView> thumbIV;
    std::shared_ptr<kit::ui::Label> nameLabel, priceLabel, numLabel;
    std::shared_ptr<kit::ui::View> starView;  // holds the rating and its grade
    std::shared_ptr<kit::ui::TextField> textTV;
    std::shared_ptr<kit::ui::Button> addBtn;        // not used
    std::shared_ptr<kit::ui::ScrollView> imageSV;  // not used
    std::shared_ptr<kit::ui::StarRatingView> starRatingView;
    std::shared_ptr<kit::ui::Label> starLabel;

    void viewDidLoad() override;
    void touchesBegan() override { view()->endEditing(true); }
    void getUI();
    void getstar();
    void getInfo();
    void score(kit::ui::StarRatingView&, float score) override;

    // The grade a score names, taken in single precision, so that n whole stars name the n-th
    // grade: (0, 0.2] "非常差", (0.2, 0.4] "不太好", (0.4, 0.6] "感觉还凑合", (0.6, 0.8] "我挺满意的",
    // (0.8, 1] "超级棒棒棒"; null for 0, for more than 1 (and for no number), which leave the grade
    // as it was.
    static const char* grade(float score);
};
