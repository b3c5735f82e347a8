#pragma once
// Where the parts of the screen that are not views stand: the navigation bar, the tab bar, alerts
// and action sheets, and the image picker's bar. The web renderer draws them from these layouts and
// the pointer hit-tests against the same ones, so a click lands on what is drawn. Each item's action
// is the one the terminal screen gives the same element (a back button pops, a tab is selected, an
// alert is answered).
#include "kit/ui/AlertController.h"
#include "kit/ui/Color.h"
#include "kit/ui/Geometry.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TabBarController.h"
#include "kit/ui/TextField.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kit::web {

// The status bar and the navigation bar under it, at the top of a navigation stack's view.
inline constexpr double kStatusBarHeight = 20;
inline constexpr double kNavigationBarHeight = 64;
inline constexpr double kTabBarHeight = 49;

// The system's colours.
inline ui::Color tintColor() { return ui::Color::rgb255(0, 122, 255); }
inline ui::Color destructiveColor() { return ui::Color::rgb255(255, 59, 48); }
inline ui::Color barColor() { return ui::Color::rgb255(248, 248, 248); }
inline ui::Color hairlineColor() { return ui::Color::rgb255(178, 178, 178); }
inline ui::Color placeholderColor() { return ui::Color::rgb255(199, 199, 205); }

// One thing a person can touch in a bar, an alert or a sheet.
struct ChromeItem {
    std::string role;    // back, bar-left, bar-right, tab, action, cancel-action, picker-cancel
    ui::Rect frame;      // on the screen, in points
    std::string title;   // as drawn
    std::string image;   // an image drawn with it (tab and bar button images), or ""
    ui::Color color{};   // the title's colour
    bool bold = false;
    bool selected = false;
    bool enabled = true;
    std::function<void()> activate{};  // what a tap on it does
};

// The bar of `nav` whose view's top left corner is at `origin` on the screen, `width` wide: the
// bar's frame is {origin, width × kNavigationBarHeight}. The title is not touchable and comes back
// in `title`.
struct NavigationBarLayout {
    ui::Rect frame;
    ui::Rect titleFrame;
    std::string title;
    std::vector<ChromeItem> items;
};
NavigationBarLayout layOutNavigationBar(ui::NavigationController& nav, ui::Point origin, double width);

// The tab bar at the bottom of `view` (the tab controller's view on the screen).
struct TabBarLayout {
    ui::Rect frame;
    std::vector<ChromeItem> items;  // one per tab, left to right
};
TabBarLayout layOutTabBar(ui::TabBarController& tabs, const ui::Rect& view);

// An alert in the middle of `screen`, or an action sheet at its bottom: the panel (or panels: a
// sheet's cancel action stands apart), the title and message, the text fields and the actions.
struct AlertLayout {
    std::vector<ui::Rect> panels;
    ui::Rect titleFrame;
    ui::Rect messageFrame;
    double titleSize = 17;
    double messageSize = 13;
    std::vector<std::pair<ui::Rect, std::shared_ptr<ui::TextField>>> fields;
    std::vector<ui::Rect> separators;  // hairlines between the actions
    std::vector<ChromeItem> actions;
};
AlertLayout layOutAlert(ui::AlertController& alert, const ui::Rect& screen);

// The bar over an image picker: its cancel button.
NavigationBarLayout layOutImagePickerBar(const std::shared_ptr<ui::ViewController>& picker, double width);

// How many lines `text` takes at `fontSize` in `width` points (at least one), by the text width
// model of kit/ui (TextMetrics.h), breaking at line breaks and wherever a line is full.
int lineCount(const std::string& text, double fontSize, double width);

}  // namespace kit::web
