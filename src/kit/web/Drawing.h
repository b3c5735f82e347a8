#pragma once
// The screen drawn for a web page: the view tree of the key window turned into a flat list of
// shapes (boxes, texts, images, switches, ...) in the order they are painted, each with its place
// on the 375 × 667 point screen, its colours, its opacity and the rectangle it is clipped to. It is
// the web's counterpart of the terminal's kit::sim::Screen and walks the same tree the same way:
// the top screen (presented screens over the tab frame over the window's root), the views laid on
// the window over it, then any alert. The navigation bar, the tab bar, alerts and action sheets
// are drawn where kit/web/Chrome.h lays them out.
//
// What is drawn is what a person sees: hidden views and views of alpha 0.01 or less (with
// everything under them), views outside the screen or outside a clipping ancestor (masksToBounds;
// scroll views clip) are left out; a secure field shows one bullet per character. Texts are drawn
// as `kit::sim::visible` shows them (line breaks kept): nothing in a text from the service can act
// on the page, and the page puts texts in as text, never as markup.
#include "kit/ui/Color.h"
#include "kit/ui/Geometry.h"
#include "kit/ui/Label.h"
#include "kit/ui/TextField.h"
#include "kit/ui/Window.h"

#include <nlohmann/json.hpp>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit::web {

// A 2-D affine map as CSS writes it, matrix(a, b, c, d, e, f): x' = a·x + c·y + e, y' = b·x + d·y + f.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && e == 0 && f == 0; }
    Affine operator*(const Affine& o) const;  // this after o
    bool operator==(const Affine&) const = default;
};

struct Shape {
    // box: a filled or bordered rectangle; text: a text in its frame; image: a named picture;
    // switch: an on/off switch; dots: a page control; spinner: an activity indicator.
    std::string kind;
    // What it draws: view, label, button, field, image, switch, page, table-row, separator,
    // accessory, nav-bar, nav-title, back, bar-left, bar-right, tab-bar, tab, alert, alert-title,
    // alert-message, action, cancel-action, overlay, toast, refresh-header, refresh-footer, picker,
    // web, rating, ... (the page marks the element with it; tests find shapes by it).
    std::string role;
    std::string name;  // the view's outlet name, if any
    ui::Rect frame;    // on the screen, in points, before `transform`
    std::optional<ui::Rect> clip{};  // the part of `frame` that shows, when not all of it
    Affine transform{};              // the views' transforms on the way down, about the screen's origin
    double opacity = 1;              // the product of the alphas on the way down

    ui::Color fill = ui::Color::clear();
    ui::Color borderColor = ui::Color::clear();
    double borderWidth = 0;
    double cornerRadius = 0;

    std::string text{};  // text: visible(text); image: the image's name or address
    double fontSize = 0;
    bool bold = false;
    ui::Color textColor = ui::Color::black();
    ui::TextAlignment alignment = ui::TextAlignment::Left;
    int lines = 1;  // 0: as many as needed

    bool on = false;        // switch
    bool enabled = true;    // buttons, fields, switches, bar buttons, actions
    bool selected = false;  // buttons, tabs, rows
    bool editing = false;   // the text of the field being edited
    int pages = 0;          // dots
    int page = 0;
    std::string source{};   // image: the address the page loads it from, when the project ships it
};

// The text field being edited: where its text stands, so the page can put its keyboard there.
struct Editing {
    std::shared_ptr<ui::TextField> field;
    ui::Rect frame;
    bool secure = false;
    std::string text;         // visible(field text); empty for a secure field
    std::size_t length = 0;   // the field's text in characters (code points)
    std::string placeholder;  // visible(placeholder)
    double fontSize = 17;
    ui::Color textColor = ui::Color::black();
    ui::TextAlignment alignment = ui::TextAlignment::Left;
    ui::KeyboardType keyboard = ui::KeyboardType::Default;
};

struct Drawing {
    std::vector<Shape> shapes;
    std::optional<Editing> editing;
    std::string title;  // the title of the innermost navigation bar, or ""
};

// Where the page finds the picture of an image name, or "" when the project ships none: a file
// `<name>`, `<name>.png` or `<name>.jpg` in <resources>/images (kit::AppPaths::resources()).
// Names holding anything but letters, digits and . _ - @ (or starting with a dot) have none.
std::string imageSource(const std::string& name);
// The file behind imageSource(name), or "" (for the server).
std::string imageFile(const std::string& name);

// Lays the window out and draws it. An empty drawing when there is no window.
Drawing draw(const std::shared_ptr<ui::Window>& window);

// The drawing as the page reads it: {"shapes": [...], "editing": {...} | null, "title": "..."}.
// Every text in it is a JSON string; colours are CSS rgba() texts made here from numbers.
nlohmann::json toJson(const Drawing& drawing);
std::string cssColor(const ui::Color& color);

}  // namespace kit::web
