#pragma once
// The dimming cover of an address form, holding its area picker: a view over the whole key window
// (the navigation bar too), black at alpha 0.2, with a ChooseLocationView of 350 points at its
// bottom. A tap on the cover outside the picker calls the picker's `chooseFinish` (as the form's
// tapCover does); taps on the picker reach the picker. The cover starts hidden.
//
// The cover is on the key window only while this object lives: a form holds it (made on its first
// "选择地址"), so when the form goes away the cover leaves the window with it. A form that leaves
// its navigation stack while something else still holds it can let the cover go at once by
// resetting its pointer.
#include "order/ChooseLocationView.h"

#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/View.h"

#include <functional>
#include <memory>

class ChooseLocationCover : public kit::ui::GestureRecognizerDelegate {
public:
    static constexpr double kPickerHeight = 350;

    // A hidden cover on the key window with a new picker whose chooseFinish is `finish` (which
    // should hold the form weakly).
    static std::shared_ptr<ChooseLocationCover> make(std::function<void()> finish);
    ~ChooseLocationCover() override;
    ChooseLocationCover(const ChooseLocationCover&) = delete;
    ChooseLocationCover& operator=(const ChooseLocationCover&) = delete;

    const std::shared_ptr<kit::ui::View>& cover() const { return cover_; }
    const std::shared_ptr<ChooseLocationView>& chooseLocationView() const { return picker_; }

    // Shows the cover when it is hidden, hides it when shown; the picker takes the cover's hidden
    // state.
    void toggle();
    void hide() { cover_->hidden = true; }

    // The cover's tap: begins only outside the picker's frame.
    bool gestureRecognizerShouldBegin(kit::ui::GestureRecognizer& recognizer) override;
    // The cover's tap action: the picker's chooseFinish, when set.
    void tapCover();

private:
    ChooseLocationCover() = default;

    std::shared_ptr<kit::ui::View> cover_;
    std::shared_ptr<ChooseLocationView> picker_;
};
