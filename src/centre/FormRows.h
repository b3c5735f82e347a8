#pragma once
// The rows the wallet's forms are built of: a caption on the left and a field or a label on the
// right, 30 points high.
#include "common/CustomColors.h"
#include "common/Outlets.h"

#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/TextField.h"

#include <memory>

namespace wallet_form {

inline constexpr double kCaptionX = 20;
inline constexpr double kCaptionWidth = 90;
inline constexpr double kValueX = 115;
inline constexpr double kRowHeight = 30;

inline void addCaption(kit::ui::View& parent, const char* text, double y) {
    auto caption = std::make_shared<kit::ui::Label>(kit::ui::Rect{kCaptionX, y, kCaptionWidth, kRowHeight}, text);
    caption->fontSize = 15;
    parent.addSubview(caption);
}

// A caption and a bordered field beside it, `width` wide.
inline std::shared_ptr<kit::ui::TextField> addFieldRow(kit::ui::View& parent, const char* caption, const char* outletName,
                                                       double y, const char* placeholder, double width = 240) {
    addCaption(parent, caption, y);
    auto field = addOutlet<kit::ui::TextField>(parent, outletName, {kValueX, y, width, kRowHeight});
    field->placeholder = placeholder;
    field->fontSize = 15;
    field->layer.borderWidth = 1;
    field->layer.borderColor = kit::ui::Color::lightGray();
    field->layer.cornerRadius = 5;
    return field;
}

// A caption and a label beside it.
inline std::shared_ptr<kit::ui::Label> addValueRow(kit::ui::View& parent, const char* caption, const char* outletName,
                                                   double y, double width = 240) {
    addCaption(parent, caption, y);
    auto label = addOutlet<kit::ui::Label>(parent, outletName, {kValueX, y, width, kRowHeight});
    label->fontSize = 15;
    return label;
}

// A wide red confirm button with rounded corners.
inline std::shared_ptr<kit::ui::Button> addConfirmButton(kit::ui::View& parent, const char* outletName, const char* title,
                                                         const kit::ui::Rect& frame) {
    auto button = addOutlet<kit::ui::Button>(parent, outletName, frame);
    button->setTitle(title);
    button->setTitleColor(kit::ui::Color::white());
    button->backgroundColor = CustomColors::customRedColor();
    button->layer.cornerRadius = 5;
    button->layer.masksToBounds = true;
    return button;
}

}  // namespace wallet_form
