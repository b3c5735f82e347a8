#pragma once
// A one-line text field with a delegate. Only one field at a time is the first responder (has the
// keyboard). Ranges count UTF-16 code units, as the platform's do.
#include "kit/ui/Control.h"
#include "kit/ui/Label.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace kit::ui {

enum class KeyboardType {
    Default,
    ASCIICapable,
    NumbersAndPunctuation,
    URL,
    NumberPad,
    PhonePad,
    EmailAddress,
    DecimalPad
};
enum class ClearButtonMode { Never, WhileEditing, UnlessEditing, Always };

struct Range {
    std::size_t location = 0;
    std::size_t length = 0;
    bool operator==(const Range&) const = default;
};

class TextField;

class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual void textFieldDidBeginEditing(TextField&) {}
    virtual void textFieldDidEndEditing(TextField&) {}
    // Asked before each change a person makes; false refuses it.
    virtual bool shouldChangeCharactersInRange(TextField&, Range, const std::string& /*replacement*/) { return true; }
    virtual bool textFieldShouldReturn(TextField&) { return true; }
};

class TextField : public Control {
public:
    using Control::Control;

    std::string text;
    std::string placeholder;
    bool secureTextEntry = false;
    KeyboardType keyboardType = KeyboardType::Default;
    ClearButtonMode clearButtonMode = ClearButtonMode::Never;
    double fontSize = 17;
    Color textColor = Color::black();
    TextAlignment textAlignment = TextAlignment::Left;
    std::weak_ptr<TextFieldDelegate> delegate;

    // Takes the keyboard (the field that had it resigns first): did-begin, editing-did-begin.
    bool becomeFirstResponder();
    // Gives it up: did-end, editing-did-end. False when the field was not the first responder.
    bool resignFirstResponder();
    bool isFirstResponder() const;
    static std::shared_ptr<TextField> firstResponder();

    // A person replacing the text: the old text is deleted and the new one typed character by
    // character, each change asked of the delegate and followed by editing-changed when allowed.
    // The field must be the first responder (tap it first); returns false otherwise.
    bool typeText(std::string_view newText);
    // The return key: asks the delegate, then sends editing-did-end-on-exit.
    bool pressReturn();

    // A tap makes the field the first responder.
    bool handleTap() override;

private:
    // A change the delegate is asked about; `from` is the byte of the text where `range` starts.
    bool change(Range range, std::size_t from, const std::string& replacement);
};

}  // namespace kit::ui
