#pragma once
// A button: a title, a title colour, an image and a background image for each state (normal,
// selected, disabled); a state without its own value shows the normal one. Images are names (or
// addresses): nothing here draws pixels.
#include "kit/ui/Control.h"

#include <map>
#include <string>

namespace kit::ui {

class Button : public Control {
public:
    using Control::Control;

    double titleFontSize = 15;

    void setTitle(std::string title, ControlState state = ControlState::Normal);
    void setTitleColor(Color color, ControlState state = ControlState::Normal);
    void setImage(std::string name, ControlState state = ControlState::Normal);
    void setBackgroundImage(std::string name, ControlState state = ControlState::Normal);

    std::string titleForState(ControlState state) const;
    Color titleColorForState(ControlState state) const;  // white unless set
    std::string imageForState(ControlState state) const;
    std::string backgroundImageForState(ControlState state) const;

    // What the button shows now, in its current state.
    std::string currentTitle() const { return titleForState(state()); }
    Color currentTitleColor() const { return titleColorForState(state()); }
    std::string currentImage() const { return imageForState(state()); }
    std::string currentBackgroundImage() const { return backgroundImageForState(state()); }

    // The current title's width plus 12 points of margin, by 1.2 times the font size plus 12.
    Size sizeThatFits() const override;

private:
    std::map<ControlState, std::string> titles_;
    std::map<ControlState, Color> titleColors_;
    std::map<ControlState, std::string> images_;
    std::map<ControlState, std::string> backgrounds_;
};

}  // namespace kit::ui
