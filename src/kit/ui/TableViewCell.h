#pragma once
// A table row's cell: a content view for the row's views, and the standard text label, detail
// label and image view of the built-in styles.
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/ReusableView.h"

#include <memory>
#include <string>

namespace kit::ui {

enum class TableViewCellStyle { Default, Value1, Value2, Subtitle };
enum class TableViewCellSelectionStyle { None, Blue, Gray, Default };
enum class TableViewCellAccessoryType { None, DisclosureIndicator, DetailDisclosureButton, Checkmark };

class TableViewCell : public ReusableView {
public:
    explicit TableViewCell(TableViewCellStyle style = TableViewCellStyle::Default, std::string reuseIdentifier = {});

    const std::shared_ptr<View>& contentView() const { return contentView_; }
    const std::shared_ptr<Label>& textLabel() const { return textLabel_; }
    // Null for the default style.
    const std::shared_ptr<Label>& detailTextLabel() const { return detailTextLabel_; }
    const std::shared_ptr<ImageView>& imageView() const { return imageView_; }

    TableViewCellStyle style() const { return style_; }
    TableViewCellSelectionStyle selectionStyle = TableViewCellSelectionStyle::Default;
    TableViewCellAccessoryType accessoryType = TableViewCellAccessoryType::None;

    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected, bool /*animated*/ = false) { selected_ = selected; }

    // Lays out the content view over the bounds and the standard views in it.
    void layoutSubviews() override;

private:
    TableViewCellStyle style_;
    std::shared_ptr<View> contentView_;
    std::shared_ptr<Label> textLabel_;
    std::shared_ptr<Label> detailTextLabel_;
    std::shared_ptr<ImageView> imageView_;
    bool selected_ = false;
};

}  // namespace kit::ui
