#pragma once
// A screen. Its view is made on first use: loadView() (a plain view of the main screen's size
// unless overridden), then viewDidLoad(). Containers (navigation, tab bar, window, presentation)
// tell it when it appears and disappears: the will-calls at once, the did-calls (and a
// transition's completion) as a task on the main run loop.
//
// Screens are made with std::make_shared and keep themselves alive in callbacks with
// sharedFrom(this) or weakFrom(this) (View.h). Do not touch view() in a constructor.
//
// Containment: a screen may hold child screens (addChildViewController) whose views it places in
// its own view, as a pager does with its pages. A child hears the appearance calls while its view
// lies inside the parent's view: with the parent's own (after them), and when its view is added
// to or taken from the parent's view while the parent is on screen.
#include "kit/ui/Color.h"
#include "kit/ui/View.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit::ui {

class NavigationController;
class TabBarController;

// A navigation bar button: a title or an image, and an action.
struct BarButtonItem {
    enum class Style { Plain, Done };
    using Action = std::function<void(BarButtonItem&)>;

    std::string title{};
    std::string image{};
    Style style = Style::Plain;
    Action action{};
    bool enabled = true;

    void trigger() {
        if (enabled && action) action(*this);
    }
};

struct NavigationItem {
    std::string title{};                                 // shown in the bar; the screen's title when empty
    std::shared_ptr<BarButtonItem> leftBarButtonItem{};  // replaces the back button
    std::shared_ptr<BarButtonItem> rightBarButtonItem{};
    bool hidesBackButton = false;
    std::string backButtonTitle{};  // what the back button of the screen pushed over this one reads
};

struct TabBarItem {
    std::string title{};  // the screen's title when empty
    std::string image{};
    std::string selectedImage{};
    std::optional<Color> selectedTitleColor{};
};

class ViewController : public std::enable_shared_from_this<ViewController> {
public:
    ViewController() = default;
    virtual ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    std::string title;
    NavigationItem navigationItem;
    TabBarItem tabBarItem;
    bool hidesBottomBarWhenPushed = false;

    // --- the view ---
    const std::shared_ptr<View>& view();
    bool isViewLoaded() const { return view_ != nullptr; }
    // For loadView() overrides.
    void setView(std::shared_ptr<View> view);
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}
    virtual void didReceiveMemoryWarning() {}
    // A touch on the background of the screen's view (View::touchesBegan passes it here).
    virtual void touchesBegan() {}

    // --- containers ---
    ViewController* parentViewController() const { return parent_; }
    // Makes `child` a child screen of this one (taking it from a former parent first); the parent
    // keeps it until removeFromParentViewController(). Placing its view is the caller's part.
    void addChildViewController(std::shared_ptr<ViewController> child);
    // Leaves the parent that addChildViewController() gave (nothing for the screens of a
    // navigation stack or a tab bar). The view stays where it is.
    void removeFromParentViewController();
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return children_; }
    // The nearest navigation / tab bar controller above this screen (null when none).
    std::shared_ptr<NavigationController> navigationController() const;
    std::shared_ptr<TabBarController> tabBarController() const;

    // --- modal presentation ---
    // Presents `vc` over the whole window from the outermost container of this screen. Refused
    // (and logged) when that container already presents a screen or is not on screen.
    void presentViewController(std::shared_ptr<ViewController> vc, bool animated,
                               std::function<void()> completion = {});
    // Dismisses what this screen presents, or, when it presents nothing, this screen itself.
    void dismissViewController(bool animated, std::function<void()> completion = {});
    std::shared_ptr<ViewController> presentedViewController() const;
    std::shared_ptr<ViewController> presentingViewController() const;

    // Whether the screen's view is now on screen (between will-appear and will-disappear).
    bool isAppearing() const { return appeared_; }

protected:
    // Will-disappear / will-appear now; did-disappear, did-appear and `completion` as a task.
    static void transition(ViewController* disappearing, ViewController* appearing, bool animated,
                           std::function<void()> completion = {});
    // The child whose view a container shows now (appearance calls pass on to it).
    virtual ViewController* visibleChild() const { return nullptr; }
    // Whether a presented screen hides the one under it (an alert does not).
    virtual bool coversPresenter() const { return true; }
    void adopt(ViewController& child) { child.parent_ = this; }
    void release(ViewController& child) {
        if (child.parent_ == this) child.parent_ = nullptr;
    }

private:
    friend class Window;
    friend class View;
    // A view owned by a screen was added to or taken from a superview: a child screen whose view
    // came into (or left) its parent's view while the parent is on screen appears (disappears).
    static void childViewMoved(ViewController& screen);
    // The child screens whose views lie inside this screen's view now.
    std::vector<std::shared_ptr<ViewController>> childrenInView() const;
    void appearanceWill(bool appearing, bool animated);
    void appearanceDid(bool appearing, bool animated);
    ViewController* outermost();
    const ViewController* outermost() const;

    std::shared_ptr<View> view_;
    ViewController* parent_ = nullptr;
    std::vector<std::shared_ptr<ViewController>> children_;
    std::shared_ptr<ViewController> presented_;
    ViewController* presenting_ = nullptr;
    bool appeared_ = false;
    bool didAppear_ = false;  // the last did-call was did-appear
};

}  // namespace kit::ui
