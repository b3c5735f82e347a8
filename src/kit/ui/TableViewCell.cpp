/*
 * Builds the cell's views and lays them out from the cell's size. The content view holds an image
 * view, a text label and, for every style but Default, a detail label. In layout, an image takes a
 * square the row's height tall at the left. The width that is left, less 15-point margins, goes to
 * the labels as the style decides.
 */
#include "kit/ui/TableViewCell.h"

namespace kit::ui {

TableViewCell::TableViewCell(TableViewCellStyle style, std::string identifier)
    : style_(style),
      contentView_(std::make_shared<View>()),
      textLabel_(std::make_shared<Label>()),
      imageView_(std::make_shared<ImageView>()) {
    reuseIdentifier = std::move(identifier);
    backgroundColor = Color::white();
    addSubview(contentView_);
    contentView_->addSubview(imageView_);
    contentView_->addSubview(textLabel_);
    // Only the non-default styles create the detail label, so it stays null for Default;
    // layoutSubviews touches it only in the Value1, Value2 and Subtitle cases.
    if (style != TableViewCellStyle::Default) {
        detailTextLabel_ = std::make_shared<Label>();
        detailTextLabel_->fontSize = 14;
        detailTextLabel_->textColor = Color::gray();
        contentView_->addSubview(detailTextLabel_);
    }
    setNeedsLayout();
}

void TableViewCell::layoutSubviews() {
    const double w = width();
    const double h = height();
    contentView_->setFrame({0, 0, w, h});
    // Example: a 320×44 cell with an image puts it at x 15, 44 wide, so the text starts at 69 and
    // textWidth is 320 − 69 − 15 = 236; with no image the text starts at 15 and is 290 wide.
    double x = 15;
    if (!imageView_->image.empty()) {
        imageView_->setFrame({x, 0, h, h});
        x += h + 10;
    } else {
        imageView_->setFrame({x, 0, 0, 0});
    }
    const double textWidth = w - x - 15;
    switch (style_) {
        case TableViewCellStyle::Default:
            textLabel_->setFrame({x, 0, textWidth, h});
            break;
        case TableViewCellStyle::Value1:
        case TableViewCellStyle::Value2:
            // Value1 and Value2 lay out alike: two equal halves, with the detail label on the
            // right and right-aligned.
            textLabel_->setFrame({x, 0, textWidth / 2, h});
            detailTextLabel_->setFrame({x + textWidth / 2, 0, textWidth / 2, h});
            detailTextLabel_->textAlignment = TextAlignment::Right;
            break;
        case TableViewCellStyle::Subtitle:
            // Subtitle stacks the labels: the top 55% of the height for the text and the bottom
            // 45% for the detail, which is 24.2 and 19.8 at height 44.
            textLabel_->setFrame({x, 0, textWidth, h * 0.55});
            detailTextLabel_->setFrame({x, h * 0.55, textWidth, h * 0.45});
            break;
    }
}

}  // namespace kit::ui
