/*
 * Builds the evaluation screen in code, then styles the note field, adds a five-star rating with
 * its grade label, and shows the goods held in model. viewDidLoad calls getUI, getstar and getInfo
 * in that order only after every outlet exists, because each of them writes to outlets created
 * before it. The rating reports back through score(), which turns the value into a grade name with
 * grade().
 */
#include "order/EvaluationViewController.h"

#include "common/Outlets.h"

using kit::textOf;
using kit::ui::Label;
using kit::ui::Rect;

kit::Json EvaluationViewController::sampleOrder() {
    // One order shaped like a list element, with a single goods entry: quantity 2 at 100.00 each,
    // for 200.00 in all.
    return {{"ordersn", "SH20240520001"},
            {"statusstr", "已完成"},
            {"iscomment", "0"},
            {"price", "200.00"},
            {"goods", kit::Json::array({{{"thumb", ""}, {"title", "红富士苹果树苗"}, {"price", "100.00"}, {"total", "2"}}})}};
}

void EvaluationViewController::viewDidLoad() {
    using namespace kit::ui;
    view()->backgroundColor = Color::white();
    thumbIV = addOutlet<ImageView>(*view(), "thumbIV", {15, 80, 90, 90});
    nameLabel = addOutlet<Label>(*view(), "nameLabel", {115, 80, 245, 22});
    priceLabel = addOutlet<Label>(*view(), "priceLabel", {115, 112, 150, 22});
    priceLabel->textColor = Color::orange();
    numLabel = addOutlet<Label>(*view(), "numLabel", {115, 144, 150, 22});
    for (const auto& label : {nameLabel, priceLabel, numLabel}) label->fontSize = 15;
    starView = addOutlet<View>(*view(), "starView", {15, 185, 345, 51});
    textTV = addOutlet<TextField>(*view(), "textTV", {15, 250, 345, 90});
    textTV->placeholder = "说说您的感受";
    textTV->fontSize = 15;
    textTV->layer.borderWidth = 1;
    textTV->layer.borderColor = Color::gray();
    imageSV = addOutlet<ScrollView>(*view(), "imageSV", {15, 355, 345, 80});
    addBtn = addOutlet<Button>(*imageSV, "addBtn", {0, 0, 80, 80});
    addBtn->setImage("addimage");
    getUI();
    getstar();
    getInfo();
}

void EvaluationViewController::getUI() {
    textTV->layer.cornerRadius = 3;
    textTV->layer.masksToBounds = true;
}

void EvaluationViewController::getstar() {
    // Five stars in a 150-wide frame. The delegate is taken through weakFrom, and a score of 0
    // starts the rating empty with no grade shown.
    starRatingView = std::make_shared<kit::ui::StarRatingView>(Rect{8, 8, 150, 35}, 5);
    starRatingView->outletName = "starRatingView";
    starRatingView->delegate = kit::ui::weakFrom(this);
    starRatingView->setScore(0, true);
    starView->addSubview(starRatingView);
    // The grade label starts 16 points right of the rating's width, at x 166 for the 150-wide
    // rating.
    starLabel = std::make_shared<Label>(Rect{starRatingView->width() + 16, 15, 70, 21});
    starLabel->outletName = "starLabel";
    starLabel->fontSize = 12;
    starView->addSubview(starLabel);
}

void EvaluationViewController::getInfo() {
    thumbIV->setImageWithURL(textOf(model.thumb), "placeholder");
    nameLabel->text = textOf(model.title);
    priceLabel->text = textOf(model.price);
    numLabel->text = textOf(model.total);
}

void EvaluationViewController::score(kit::ui::StarRatingView&, float score) {
    // A null grade leaves the label's previous text in place.
    if (const char* name = grade(score)) starLabel->text = name;
}

const char* EvaluationViewController::grade(float score) {
    struct Grade {
        float upTo;
        const char* name;
    };
    static constexpr Grade kGrades[] = {
        {0.2f, "非常差"}, {0.4f, "不太好"}, {0.6f, "感觉还凑合"}, {0.8f, "我挺满意的"}, {1.0f, "超级棒棒棒"},
    };
    // The negated comparison also returns null for NaN, which fails every comparison.
    if (!(score > 0.0f)) return nullptr;
    // The first upper bound reached wins. For example, 0.6f (three of five stars) is <= 0.6f, so
    // it names "感觉还凑合" and not the fourth grade.
    for (const auto& g : kGrades)
        if (score <= g.upTo) return g.name;
    // Reached only for scores above 1.
    return nullptr;
}
