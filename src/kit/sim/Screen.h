#pragma once
// The screen as a person sees it, as plain text: one element a line, in the order the views are
// drawn (the children of tables, grids and scroll views top to bottom), indented under the list
// or row that holds them.
//
//   nav "认耕园"                      the navigation bar: title, back button, bar buttons
//     back "‹ 庄主府"
//     bar-right "工具"
//   label "手机号"
//   field phoneNumberTF placeholder "请输入手机号"
//   field checkTF "••••••" [editing]
//   button phoneLoginBtn "登录"
//   button "注册" [selected]
//   button #7 image "Unselected" [disabled]
//   switch deductionSwitch on
//   image logoIV "logo"
//   table myTV
//     row 0.0 >
//       label "我的果树"
//   tabs
//     tab "认耕园"
//     tab "庄主府" [selected]
//   alert "提示"
//     message "密码错误"
//     action "确定"
//
// Handles: an element a person can act on is named by its outlet name (View::outletName), else
// by its visible text, else by #N, N counting such elements in drawing order from 1. The line
// shows the outlet name when there is one, the text in quotes, and #N only when there is neither.
// An element inside a table row or grid item is found as HANDLE@S.R (section S, row R) or
// HANDLE@R (section 0); without the suffix the first match in drawing order is taken.
//
// Views put on the window itself over the top screen (a dimming cover) are drawn after it.
// Only what is on screen is shown: hidden or transparent views and their subviews, labels without
// text, and views outside the screen or outside a clipping ancestor (scroll views clip) are left
// out. While an alert shows, the screen under it is listed but cannot be acted on.
#include "kit/ui/AlertController.h"
#include "kit/ui/Geometry.h"
#include "kit/ui/ImagePickerController.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TabBarController.h"
#include "kit/ui/View.h"
#include "kit/ui/Window.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace kit::sim {

struct Element {
    std::string kind{};       // the line's first word: button, field, label, row, tab, action, ...
    std::string outlet{};     // the view's outlet name, if any
    std::string text{};     // the text a handle may name (title, label text, tab title, ...)
    int number = 0;         // N of #N; 0 for elements nothing can be done with
    std::optional<ui::IndexPath> row{};  // the table row or grid item holding it
    bool inert = false;     // under an alert
    std::string line{};       // the rendered line, indentation included
    std::shared_ptr<ui::View> view{};     // the view behind it, if any
    std::function<void()> activate{};   // a tap on it when it is not a view (bar button, tab, ...)
};

class Screen {
public:
    using WindowSource = std::function<std::shared_ptr<ui::Window>()>;
    explicit Screen(WindowSource window = &ui::Window::keyWindow);

    // Lays the window out and reads what it shows.
    void refresh();
    // The lines of the last refresh, each followed by '\n'.
    std::string text() const;
    std::string render() {
        refresh();
        return text();
    }
    const std::vector<Element>& elements() const { return elements_; }

    // The element named by `handle` (outlet, text or #N, with an optional @S.R or @R); alert
    // elements are searched before the screen under the alert. Null when none.
    const Element* find(std::string_view handle) const;
    // The first view of type T on screen (in drawing order, not under an alert) that `accept`
    // takes.
    template <class T>
    std::shared_ptr<T> first(const std::function<bool(T&)>& accept = {}) const {
        for (const auto& e : elements_) {
            auto view = std::dynamic_pointer_cast<T>(e.view);
            if (view && !e.inert && (!accept || accept(*view))) return view;
        }
        return nullptr;
    }

    // What the last refresh found on top.
    std::shared_ptr<ui::AlertController> alert() const { return alert_; }
    std::shared_ptr<ui::ImagePickerController> imagePicker() const;
    // The screen under any alert: the last presented screen that covers the window.
    std::shared_ptr<ui::ViewController> presentedScreen() const { return base_; }
    // The innermost screen on show (the top of the navigation stack of the selected tab, ...).
    std::shared_ptr<ui::ViewController> visibleScreen() const;
    // The navigation stack whose bar is on show (the innermost one), or null.
    std::shared_ptr<ui::NavigationController> navigation() const;
    std::shared_ptr<ui::TabBarController> tabs() const;

private:
    struct Scope {
        ui::Point origin;  // screen position of the parent's content origin
        ui::Rect clip;
        int depth = 0;
        std::optional<ui::IndexPath> row;
    };
    // How the walk takes a class of view: what it draws it as, and whether it is a list or a list's
    // cell. Found by dynamic casts once per class, then kept.
    enum class Drawn : std::uint8_t;
    struct ViewClass {
        Drawn drawn{};
        bool isTable = false;
        bool isCollection = false;
        bool isTableCell = false;
        bool isCollectionCell = false;
    };
    const ViewClass& classOf(const ui::View& view);

    void walk(const std::shared_ptr<ui::View>& view, const Scope& scope);
    void walkChildren(ui::View& view, const Scope& scope, bool byPosition);
    Element& add(std::string kind, int depth, bool actionable, std::string text = {},
                 const std::shared_ptr<ui::View>& view = nullptr);
    void finish(Element& e, const std::string& details);
    void addNavigationBar(ui::NavigationController& nav, int depth);
    void addTabBar(ui::TabBarController& tabs, int depth);
    void addAlert(ui::AlertController& alert);

    WindowSource window_;
    std::vector<Element> elements_;
    int counter_ = 0;
    bool inert_ = false;
    std::optional<ui::IndexPath> currentRow_;
    std::shared_ptr<ui::AlertController> alert_;
    std::shared_ptr<ui::ViewController> base_;
    // By the class's type_info object: one class has one (and were it to have two, each would
    // just be found once).
    std::unordered_map<const std::type_info*, ViewClass> classes_;
};

// `text` as it may go to a terminal: nothing in it acts on the terminal. C0 controls, DEL, C1
// controls and the bidirectional embeddings, overrides and isolates (U+202A..U+202E,
// U+2066..U+2069) become escapes: \n \t \r, \xHH below U+0080, \uHHHH above; a byte that does not
// belong to well-formed UTF-8 becomes \xHH. Line breaks stay line breaks when `keepLineBreaks`.
std::string visible(std::string_view text, bool keepLineBreaks = false);
// A text in double quotes, `visible`, with \ and " escaped too. The driver reads the same escapes
// back, so quote(text) written in a command names `text` exactly.
std::string quote(std::string_view text);

}  // namespace kit::sim
