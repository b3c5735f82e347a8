/*
 * Checks basic controls built on their own, with no window: a button picks each value from its
 * current state and falls back to the normal one, a byte colour divides in float, a text field
 * runs each typed character past its delegate and reports EditingChanged, and target actions are
 * kept and removed per event.
 */
#include "UiFixture.h"

#include "kit/ui/Button.h"
#include "kit/ui/TextField.h"

namespace uitest {
namespace {

using namespace kit::ui;

class ControlsTest : public UiTest {};

TEST_F(ControlsTest, ButtonShowsTheValuesOfItsStateElseNormal) {
    Button button;
    button.setTitle("立即认耕");
    button.setTitle("已选", ControlState::Selected);
    button.setImage("Unselected");
    button.setImage("Selected", ControlState::Selected);
    // Only the disabled title colour is set, so the normal one stays at its default.
    button.setTitleColor(Color::orange(), ControlState::Disabled);
    EXPECT_EQ(button.currentTitle(), "立即认耕");
    // No normal title colour is set, so the default, white, shows.
    EXPECT_EQ(button.currentTitleColor(), Color::white());
    button.selected = true;
    EXPECT_EQ(button.currentTitle(), "已选");
    EXPECT_EQ(button.currentImage(), "Selected");
    button.enabled = false;  // disabled wins over selected; no disabled title: the normal one
    // `selected` is still true, yet the state is Disabled alone.
    EXPECT_EQ(button.state(), ControlState::Disabled);
    EXPECT_EQ(button.currentTitle(), "立即认耕");
    EXPECT_EQ(button.currentTitleColor(), Color::orange());
    // No disabled image is set, so the normal image shows, not the selected one.
    EXPECT_EQ(button.currentImage(), "Unselected");
}

TEST_F(ControlsTest, ColorFromTheByteScaleDividesInSinglePrecision) {
    EXPECT_EQ(Color::rgb255(255, 255, 255), Color::white());
    EXPECT_EQ(Color::rgb255(0, 0, 0), Color::black());
    // 76 / 255 is worked out in float and then widened, and the exact compare would fail if the
    // division were done in double.
    EXPECT_EQ(Color::rgb255(231, 76, 60).g, static_cast<double>(76.0f / 255.0f));
}

// Records every delegate call and refuses what `allow` refuses.
struct FieldLog : TextFieldDelegate {
    std::vector<std::string> calls;
    // Empty means every change is allowed.
    std::function<bool(TextField&, Range, const std::string&)> allow;
    void textFieldDidBeginEditing(TextField&) override { calls.push_back("begin"); }
    void textFieldDidEndEditing(TextField&) override { calls.push_back("end"); }
    bool shouldChangeCharactersInRange(TextField& f, Range r, const std::string& s) override {
        // Each call is logged as "location,length:replacement", with an empty replacement for a
        // deletion.
        calls.push_back(std::to_string(r.location) + "," + std::to_string(r.length) + ":" + s);
        return !allow || allow(f, r, s);
    }
    bool textFieldShouldReturn(TextField&) override {
        calls.push_back("return");
        // Returning false here makes pressReturn report false.
        return false;
    }
};

TEST_F(ControlsTest, TypingGoesThroughTheDelegateCharacterByCharacter) {
    auto field = std::make_shared<TextField>();
    auto log = std::make_shared<FieldLog>();
    field->delegate = log;
    int changed = 0;
    field->addTarget([&](Control&) { ++changed; }, ControlEvent::EditingChanged);
    // Set directly, so no delegate call is made for it.
    field->text = "旧";

    EXPECT_FALSE(field->typeText("x"));  // not the first responder yet
    field->becomeFirstResponder();
    // With UTF-16 ranges, 'a' goes in at 0, the emoji at 1 and takes two units, so 'b' goes in at
    // 3.
    EXPECT_TRUE(field->typeText("a😀b"));
    EXPECT_EQ(field->text, "a😀b");
    // the old text is deleted, then each character typed; ranges count UTF-16 units
    EXPECT_EQ(log->calls, (std::vector<std::string>{"begin", "0,1:", "0,0:a", "1,0:😀", "3,0:b"}));
    // One EditingChanged for the deletion of the old text and one for each of the three
    // characters.
    EXPECT_EQ(changed, 4);

    // The check counts bytes of the resulting text: after "12", adding "3" gives 2 - 0 + 1 = 3,
    // which is over 2 and refused.
    log->allow = [](TextField& f, Range r, const std::string& s) { return f.text.size() - r.length + s.size() <= 2; };
    field->text.clear();
    field->typeText("123");
    EXPECT_EQ(field->text, "12");  // the delegate refused the third character

    log->calls.clear();
    // The delegate's false answer comes back from pressReturn.
    EXPECT_FALSE(field->pressReturn());
    field->resignFirstResponder();
    // A field that is no longer first responder cannot resign again, and no second "end" is sent.
    EXPECT_FALSE(field->resignFirstResponder());
    EXPECT_EQ(log->calls, (std::vector<std::string>{"return", "end"}));
}

TEST_F(ControlsTest, ActionsMayBeRemovedPerEvent) {
    auto button = std::make_shared<Button>();
    int taps = 0;
    button->addTarget([&](Control&) { ++taps; });
    button->addTarget([&](Control&) { ++taps; });
    button->sendActions(ControlEvent::TouchUpInside);
    // Both targets on the default event run, one tap each.
    EXPECT_EQ(taps, 2);
    // Removal works per event and takes away both actions at once.
    button->removeTargets(ControlEvent::TouchUpInside);
    EXPECT_FALSE(button->hasTargets(ControlEvent::TouchUpInside));
    button->sendActions(ControlEvent::TouchUpInside);
    EXPECT_EQ(taps, 2);
}

}  // namespace
}  // namespace uitest
