#pragma once
// A label: one text in one font size and colour. It takes no touches unless told to.
#include "kit/ui/View.h"

#include <string>

namespace kit::ui {

enum class TextAlignment { Left, Center, Right };

class Label : public View {
public:
    Label();
    explicit Label(const Rect& frame, std::string text = {});

    std::string text;
    double fontSize = 17;
    Color textColor = Color::black();
    TextAlignment textAlignment = TextAlignment::Left;
    int numberOfLines = 1;  // 0: as many as needed

    // The width of the text in the label's font (TextMetrics.h).
    double textWidth() const;
    // One line: the text's width by 1.2 times the font size.
    Size sizeThatFits() const override;
};

}  // namespace kit::ui
