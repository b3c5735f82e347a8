/*
 * Computes the frames, titles, colours and tap actions of the navigation bar, the image picker's
 * bar, the tab bar, alerts and action sheets from the state of their controllers. Text is sized
 * with the text width model of kit/ui. The functions only read the controllers. The ChromeItems
 * they return carry closures that hold weak references to those controllers, so a tap on a layout
 * whose controller is gone does nothing. lineCount is the wrapping rule that the alert layout and
 * the drawing code both use to size text.
 */
#include "kit/web/Chrome.h"

#include "kit/ui/ImagePickerController.h"
#include "kit/ui/TextMetrics.h"
#include "kit/ui/Utf8.h"

#include <algorithm>
#include <cmath>

namespace kit::web {

using namespace kit::ui;

namespace {

// The gap between the bar's edge and a button, and the padding inside a button on each side of its
// title.
constexpr double kBarItemMargin = 8;
constexpr double kBarItemPadding = 8;
// An image-only bar button is this many points square, so its width is 24 + 2 × 8 = 40.
constexpr double kBarImageSide = 24;

// Alert geometry: a fixed 270-point panel with 16 points of side padding leaves 238 points for the
// title and message. Stacked buttons are 44 high and text fields 24.
constexpr double kAlertWidth = 270;
constexpr double kAlertPadding = 16;
constexpr double kAlertButtonHeight = 44;
constexpr double kAlertFieldHeight = 24;
// Action sheet geometry: sheets are inset 10 points from the screen's sides and bottom, and
// buttons are 57 high. The separate cancel panel sits 8 points below the main group.
constexpr double kSheetMargin = 10;
constexpr double kSheetButtonHeight = 57;
constexpr double kSheetGap = 8;

// Line height is 1.3 × the font size rounded up, e.g. 13 → 17 and 17 → 23.
double lineHeight(double fontSize) { return std::ceil(fontSize * 1.3); }

// An image-only item gets a fixed width. Otherwise the width is the title's modelled width at 17
// points (5% wider when bold) plus padding, held between 44 and 140. For a 30-point title: 30 + 16
// = 46.
double barItemWidth(const std::string& title, const std::string& image, bool bold) {
    if (title.empty() && !image.empty()) return kBarImageSide + 2 * kBarItemPadding;
    const double text = textWidth(title, 17) * (bold ? 1.05 : 1.0);
    return std::clamp(text + 2 * kBarItemPadding, 44.0, 140.0);
}

// A disabled button draws grey because the disabled colour replaces the tint. Only the Done style
// makes the title bold.
ChromeItem barItem(const char* role, const BarButtonItem& item) {
    ChromeItem out;
    out.role = role;
    out.title = item.title;
    out.image = item.image;
    out.bold = item.style == BarButtonItem::Style::Done;
    out.enabled = item.enabled;
    out.color = item.enabled ? tintColor() : Color::lightGray();
    return out;
}

}  // namespace

// Wraps greedily by code point: a character that would pass `width` starts a new line, but the
// first character of a line is always kept even if it is wider. With width 20 and 8-point
// characters, the third character starts line two. Empty text and non-positive widths give 1.
int lineCount(const std::string& text, double fontSize, double width) {
    if (width <= 0) return 1;
    int lines = 1;
    double used = 0;
    for (char32_t c : codePoints(text)) {
        if (c == '\n') {
            ++lines;
            used = 0;
            continue;
        }
        const double w = textWidth(toUtf8(c), fontSize);
        // The `used > 0` test keeps a single over-wide character from producing an empty line.
        if (used > 0 && used + w > width) {
            ++lines;
            used = 0;
        }
        used += w;
    }
    return lines;
}

// Without a top screen only the bar's frame is set, with no title or items.
NavigationBarLayout layOutNavigationBar(NavigationController& nav, Point origin, double width) {
    NavigationBarLayout out;
    out.frame = {origin.x, origin.y, width, kNavigationBarHeight};
    auto top = nav.topViewController();
    if (!top) return out;
    // The navigation item's title wins over the screen's own title when it is set.
    out.title = top->navigationItem.title.empty() ? top->title : top->navigationItem.title;
    // Buttons and title sit in the 44 points under the status bar.
    const double y = origin.y + kStatusBarHeight;
    const double h = kNavigationBarHeight - kStatusBarHeight;
    // A weak reference keeps the back button's closure from holding the navigation controller
    // alive.
    std::weak_ptr<NavigationController> weak = sharedFrom(&nav);

    double leftEdge = origin.x;
    double rightEdge = origin.x + width;
    // Left items start at the bar's left edge and move leftEdge to their right side. Right items
    // end at the bar's right edge and move rightEdge to their left side. Each frame includes the
    // margin on its outer side.
    const auto place = [&](ChromeItem item, bool left) {
        const double w = barItemWidth(item.title, item.image, item.bold);
        if (left) {
            item.frame = {origin.x, y, kBarItemMargin + w, h};
            leftEdge = item.frame.maxX();
        } else {
            item.frame = {origin.x + width - kBarItemMargin - w, y, kBarItemMargin + w, h};
            rightEdge = item.frame.minX();
        }
        out.items.push_back(std::move(item));
    };
    if (nav.showsBackButton()) {
        ChromeItem back;
        back.role = "back";
        back.title = "‹ " + nav.backButtonTitle();
        back.color = tintColor();
        back.activate = [weak] {
            if (auto n = weak.lock()) n->popViewController(true);
        };
        place(std::move(back), true);
    }
    // The closure shares ownership of the bar button item, so triggering it does not depend on the
    // screen still existing.
    if (auto item = top->navigationItem.leftBarButtonItem) {
        auto chrome = barItem("bar-left", *item);
        chrome.activate = [item] { item->trigger(); };
        place(std::move(chrome), true);
    }
    if (auto item = top->navigationItem.rightBarButtonItem) {
        auto chrome = barItem("bar-right", *item);
        chrome.activate = [item] { item->trigger(); };
        place(std::move(chrome), false);
    }
    // The title stays in the middle of the bar, between the buttons.
    const double side = std::max(leftEdge - origin.x, origin.x + width - rightEdge);
    // The title is inset on both sides by the larger side so it stays centred. In a 375-point bar
    // with a 68-point left side and a 54-point right side, it starts 68 in and is 239 wide. Its
    // width never drops below zero.
    out.titleFrame = {origin.x + side, y, std::max(0.0, width - 2 * side), h};
    return out;
}

// The bar always stands at the screen's top left, with a fixed title that leaves 80 points at each
// side. Only an ImagePickerController gets the cancel item.
NavigationBarLayout layOutImagePickerBar(const std::shared_ptr<ViewController>& vc, double width) {
    NavigationBarLayout out;
    out.frame = {0, 0, width, kNavigationBarHeight};
    out.title = "照片";
    out.titleFrame = {80, kStatusBarHeight, width - 160, kNavigationBarHeight - kStatusBarHeight};
    auto picker = std::dynamic_pointer_cast<ImagePickerController>(vc);
    if (!picker) return out;
    ChromeItem cancel;
    cancel.role = "bar-left";
    cancel.title = "取消";
    cancel.color = tintColor();
    cancel.frame = {0, kStatusBarHeight, kBarItemMargin + barItemWidth(cancel.title, {}, false),
                    kNavigationBarHeight - kStatusBarHeight};
    std::weak_ptr<ImagePickerController> weak = picker;
    cancel.activate = [weak] {
        if (auto p = weak.lock()) p->cancel();
    };
    out.items.push_back(std::move(cancel));
    return out;
}

// The bar takes the bottom 49 points of `view`. An empty tab list gives the frame with no items.
TabBarLayout layOutTabBar(TabBarController& tabs, const Rect& view) {
    TabBarLayout out;
    out.frame = {view.minX(), view.maxY() - kTabBarHeight, view.size.width, kTabBarHeight};
    const int count = static_cast<int>(tabs.viewControllers().size());
    if (count == 0) return out;
    // Tabs share the width evenly, e.g. 375 / 4 = 93.75 points each.
    const double w = view.size.width / count;
    std::weak_ptr<TabBarController> weak = sharedFrom(&tabs);
    for (int i = 0; i < count; ++i) {
        const TabBarItem item = tabs.itemForTab(i);
        ChromeItem tab;
        tab.role = "tab";
        tab.frame = {view.minX() + i * w, out.frame.minY(), w, kTabBarHeight};
        tab.title = item.title;
        tab.selected = i == tabs.selectedIndex();
        // A selected tab uses its selected image when it has one, and its selected title colour or
        // else the tint. Unselected tabs use a fixed grey.
        tab.image = tab.selected && !item.selectedImage.empty() ? item.selectedImage : item.image;
        tab.color = tab.selected ? item.selectedTitleColor.value_or(tintColor()) : Color::rgb255(146, 146, 146);
        // Each closure captures its own tab index and a weak reference to the tab controller.
        tab.activate = [weak, i] {
            if (auto t = weak.lock()) t->setSelectedIndex(i);
        };
        out.items.push_back(std::move(tab));
    }
    return out;
}

namespace {

// Cancel actions are bold and get their own role. A disabled action is grey whatever its style,
// and destructive ones are red.
ChromeItem actionItem(AlertController& alert, const std::shared_ptr<AlertAction>& action) {
    ChromeItem item;
    item.title = action->title();
    item.role = action->style() == AlertActionStyle::Cancel ? "cancel-action" : "action";
    item.bold = action->style() == AlertActionStyle::Cancel;
    item.enabled = action->enabled;
    item.color = !action->enabled                                      ? Color::lightGray()
                 : action->style() == AlertActionStyle::Destructive ? destructiveColor()
                                                                     : tintColor();
    std::weak_ptr<AlertController> weak = sharedFrom(&alert);
    // The alert is answered by the action's title, copied into the closure, and only while the
    // alert still exists.
    const std::string title = action->title();
    item.activate = [weak, title] {
        if (auto a = weak.lock()) a->answer(title);
    };
    return item;
}

// Only the last Cancel action found is kept for the separate bottom panel. The other actions keep
// their order in the main group.
AlertLayout layOutSheet(AlertController& alert, const Rect& screen) {
    AlertLayout out;
    out.titleSize = 13;
    out.messageSize = 13;
    const double width = screen.size.width - 2 * kSheetMargin;
    const double x = screen.minX() + kSheetMargin;
    const double textWidth = width - 2 * kAlertPadding;
    std::vector<std::shared_ptr<AlertAction>> main;
    std::shared_ptr<AlertAction> cancel;
    for (const auto& a : alert.actions()) {
        if (a->style() == AlertActionStyle::Cancel) {
            cancel = a;
        } else {
            main.push_back(a);
        }
    }
    double header = 0;
    const double titleHeight = alert.title.empty() ? 0 : lineCount(alert.title, 13, textWidth) * lineHeight(13);
    const double messageHeight = alert.message.empty() ? 0 : lineCount(alert.message, 13, textWidth) * lineHeight(13);
    // The header has 14 points above and below the text, with 4 between title and message when
    // both exist. With neither, it is 0.
    if (titleHeight + messageHeight > 0) header = 14 + titleHeight + (titleHeight > 0 && messageHeight > 0 ? 4 : 0) + messageHeight + 14;
    const double groupHeight = header + kSheetButtonHeight * static_cast<double>(main.size());
    const double cancelHeight = cancel ? kSheetGap + kSheetButtonHeight : 0;
    // On a 375 × 667 screen with a one-line title, no message, two actions and a cancel: header 14
    // + 17 + 14 = 45, group 45 + 2 × 57 = 159, cancel 8 + 57 = 65, so the group starts at 667 − 10
    // − 65 − 159 = 433.
    double y = screen.maxY() - kSheetMargin - cancelHeight - groupHeight;
    // There is no group panel when there is neither a header nor a main action.
    if (groupHeight > 0) out.panels.push_back({x, y, width, groupHeight});
    out.titleFrame = {x + kAlertPadding, y + 14, textWidth, titleHeight};
    out.messageFrame = {x + kAlertPadding, out.titleFrame.maxY() + (titleHeight > 0 && messageHeight > 0 ? 4 : 0),
                        textWidth, messageHeight};
    y += header;
    for (const auto& a : main) {
        // A hairline goes above each main button except one flush with the panel's top, which is
        // the first one when there is no header. The panel exists here because any main action
        // makes groupHeight positive.
        if (y > out.panels.back().minY()) out.separators.push_back({x, y, width, 0.5});
        auto item = actionItem(alert, a);
        item.frame = {x, y, width, kSheetButtonHeight};
        out.actions.push_back(std::move(item));
        y += kSheetButtonHeight;
    }
    if (cancel) {
        // The cancel panel always ends 10 points above the screen's bottom; on a 667-point screen
        // it starts at 600.
        const Rect panel{x, screen.maxY() - kSheetMargin - kSheetButtonHeight, width, kSheetButtonHeight};
        out.panels.push_back(panel);
        auto item = actionItem(alert, cancel);
        item.frame = panel;
        out.actions.push_back(std::move(item));
    }
    return out;
}

}  // namespace

// The action-sheet style is laid out separately; everything below lays out the centred alert.
AlertLayout layOutAlert(AlertController& alert, const Rect& screen) {
    if (alert.preferredStyle() == AlertControllerStyle::ActionSheet) return layOutSheet(alert, screen);
    AlertLayout out;
    const double textWidth = kAlertWidth - 2 * kAlertPadding;
    const double titleHeight = alert.title.empty() ? 0 : lineCount(alert.title, 17, textWidth) * lineHeight(17);
    const double messageHeight = alert.message.empty() ? 0 : lineCount(alert.message, 13, textWidth) * lineHeight(13);
    const auto& fields = alert.textFields();
    // Fields take 12 points above them and 28 each (24 high plus 4 below).
    const double fieldsHeight = fields.empty() ? 0 : 12 + static_cast<double>(fields.size()) * (kAlertFieldHeight + 4);

    // Two actions side by side (the cancel action on the left), else one above the other (the
    // cancel action last).
    std::vector<std::shared_ptr<AlertAction>> actions = alert.actions();
    // Exactly two actions go side by side with Cancel first (on the left). Any other count stacks
    // them with Cancel actions moved last. stable_partition keeps the order within each group.
    const bool sideBySide = actions.size() == 2;
    std::stable_partition(actions.begin(), actions.end(), [&](const auto& a) {
        return sideBySide == (a->style() == AlertActionStyle::Cancel);
    });
    // A side-by-side row is one button high. Stacked buttons are 44 each, so three actions take
    // 132.
    const double buttonsHeight = actions.empty() ? 0 : sideBySide ? kAlertButtonHeight
                                                                  : kAlertButtonHeight * static_cast<double>(actions.size());
    // For a one-line title (23), a one-line message (17) and no fields: 20 + 23 + 4 + 17 + 20 =
    // 84. With two actions the panel is 128 high.
    const double contentHeight =
        20 + titleHeight + (titleHeight > 0 && messageHeight > 0 ? 4 : 0) + messageHeight + fieldsHeight + 20;
    const double height = contentHeight + buttonsHeight;
    const double x = screen.midX() - kAlertWidth / 2;
    // The panel is centred and its top is rounded to a whole point. On a 375 × 667 screen that
    // panel sits at x 52.5 and y round(333.5 − 64) = 270.
    const double y = std::round(screen.midY() - height / 2);
    out.panels.push_back({x, y, kAlertWidth, height});
    out.titleFrame = {x + kAlertPadding, y + 20, textWidth, titleHeight};
    out.messageFrame = {x + kAlertPadding, out.titleFrame.maxY() + (titleHeight > 0 && messageHeight > 0 ? 4 : 0),
                        textWidth, messageHeight};
    // Fields start 12 points below the message frame's bottom, which is the title's bottom or the
    // top padding when the text is empty, and step by 28.
    double fy = out.messageFrame.maxY() + 12;
    for (const auto& field : fields) {
        out.fields.push_back({Rect{x + kAlertPadding, fy, textWidth, kAlertFieldHeight}, field});
        fy += kAlertFieldHeight + 4;
    }
    const double top = y + contentHeight;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        auto item = actionItem(alert, actions[i]);
        if (sideBySide) {
            // Side by side, each button is half the width. The first gets the hairline across the
            // top of the row and the second a vertical one at its left edge.
            item.frame = {x + static_cast<double>(i) * kAlertWidth / 2, top, kAlertWidth / 2, kAlertButtonHeight};
            if (i == 0) out.separators.push_back({x, top, kAlertWidth, 0.5});
            if (i == 1) out.separators.push_back({item.frame.minX(), top, 0.5, kAlertButtonHeight});
        } else {
            // Stacked, each button gets a full-width hairline along its top.
            item.frame = {x, top + static_cast<double>(i) * kAlertButtonHeight, kAlertWidth, kAlertButtonHeight};
            out.separators.push_back({x, item.frame.minY(), kAlertWidth, 0.5});
        }
        out.actions.push_back(std::move(item));
    }
    return out;
}

}  // namespace kit::web
