/*
 * Turns clicks, drags, typing and the return key on the drawn screen into acts on the view tree,
 * each answered in the terminal driver's words. hitOnScreen tries the window's loose views over
 * the top screen, then the screen; hitTest recurses from there and returns a chain of views from
 * the outermost down to the one hit. clickNow and dragNow walk that chain from the innermost view
 * outward until one view takes the act. Every public act runs through run, which turns exceptions
 * into an "error: " answer and settles ready work afterwards.
 */
#include "kit/web/Touches.h"

#include "kit/sim/Driver.h"
#include "kit/ui/Button.h"
#include "kit/ui/CollectionView.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/ImageCarousel.h"
#include "kit/ui/ImagePickerController.h"
#include "kit/ui/RefreshControl.h"
#include "kit/ui/StarRatingView.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TextField.h"
#include "kit/web/Chrome.h"
#include "kit/web/Drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <exception>
#include <optional>
#include <vector>

namespace kit::web {

using namespace kit::ui;

namespace {

// Both click and drag answer with this while an alert is the top controller, unless the click
// lands on one of the alert's buttons or fields.
constexpr const char* kAnswerAlert = "error: an alert is showing; answer it first (alert BUTTON)";
// How far past the top a drag must pull a list to start its refresh header.
constexpr double kPullDistance = 50;
// Shorter drags (in points, along their main direction) turn no page.
constexpr double kSwipeDistance = 10;

bool takesTouches(const View& v) { return !v.hidden && v.alpha > 0.01 && v.userInteractionEnabled; }

// Where a touch landed: the views from the outermost one down to the one that took it, each with
// the point in its own coordinates; or an item of a bar, or a bar itself.
struct Hit {
    // Outermost view first. A hit on a bar leaves this empty, because hitTest adds no links to bar
    // hits.
    std::vector<std::pair<std::shared_ptr<View>, Point>> chain;
    std::optional<ChromeItem> item;
    bool bar = false;
};

// Always returns a bar hit. When several item frames hold the point, the last one wins; when none
// does, `item` stays empty and clickNow answers "", so the bar swallows the tap.
std::optional<Hit> onBar(const std::vector<ChromeItem>& items, Point p) {
    Hit hit;
    hit.bar = true;
    for (const auto& item : items) {
        if (item.frame.contains(p)) hit.item = item;
    }
    return hit;
}

// The last drawn view under `p` (on the screen) that takes touches, in the tree of `v`, whose
// parent's content starts at `origin` on the screen. Parts cut off by a clipping ancestor take
// none; a view's children are found where they are drawn, inside its frame or not.
std::optional<Hit> hitTest(const std::shared_ptr<View>& v, Point p, Point origin, const std::optional<Rect>& clip) {
    // A point outside the inherited clip ends the whole subtree here, children included, even
    // those drawn outside this view's frame.
    if (!takesTouches(*v) || (clip && !clip->contains(p))) return std::nullopt;
    const Rect f = v->frame();
    // The frame on the screen: with origin (0,64) and frame (10,20,100,50), `on` is
    // (10,84,100,50).
    const Rect on{origin.x + f.minX(), origin.y + f.minY(), f.size.width, f.size.height};
    // Where the children's coordinates start on the screen, shifted by the bounds origin (the
    // scroll offset). With on.minY 84 and bounds.origin.y 30, children are placed from y 54.
    const Point inner{on.minX() - v->bounds().origin.x, on.minY() - v->bounds().origin.y};
    const std::optional<Rect> innerClip = v->layer.masksToBounds ? std::optional(clip ? clip->intersection(on) : on) : clip;
    // The point in this view's bounds coordinates; with the numbers above, p.y 100 gives local.y
    // 46.
    const Point local{p.x - inner.x, p.y - inner.y};

    std::optional<Hit> found;
    auto owner = v->owningViewController();
    // Bars are tested before the children so they take touches over the content below them; once a
    // bar holds the point, the later bar checks and the children are skipped.
    if (auto tabs = std::dynamic_pointer_cast<TabBarController>(owner); tabs && tabs->isTabBarVisible()) {
        const auto bar = layOutTabBar(*tabs, on);
        if (bar.frame.contains(p)) found = onBar(bar.items, p);
    }
    if (auto nav = std::dynamic_pointer_cast<NavigationController>(owner); !found && nav && !nav->navigationBar.hidden) {
        const auto bar = layOutNavigationBar(*nav, on.origin, on.size.width);
        if (bar.frame.contains(p)) found = onBar(bar.items, p);
    }
    if (auto picker = std::dynamic_pointer_cast<ImagePickerController>(owner); !found && picker) {
        const auto bar = layOutImagePickerBar(picker, on.size.width);
        if (bar.frame.contains(p)) found = onBar(bar.items, p);
    }
    if (!found) {
        const auto children = v->subviews();
        // Reverse order, so the subview drawn last (topmost) is tried first; the loop stops at the
        // first child that yields a hit.
        for (auto it = children.rbegin(); it != children.rend() && !found; ++it) found = hitTest(*it, p, inner, innerClip);
    }
    // With no child hit, the view itself is hit only when the point lies inside its own frame.
    if (!found && on.contains(p)) found = Hit{};
    // Prepending on the way back out of the recursion leaves the chain ordered outermost first.
    // Every non-bar hit gets at least this view, so its chain is never empty.
    if (found && !found->bar) found->chain.insert(found->chain.begin(), {v, local});
    return found;
}

// The hit on the screen under no alert: the views laid on the window over the top screen first,
// then the top screen.
std::optional<Hit> hitOnScreen(Window& window, const std::shared_ptr<ViewController>& top, Point p) {
    if (!top) return std::nullopt;
    // The top screen's view comes first and the window subviews laid after it follow; only those
    // with no owning controller are added, and the loop below tests them in reverse, so the
    // topmost is tried first.
    std::vector<std::shared_ptr<View>> layers{top->view()};
    const auto& subviews = window.subviews();
    auto it = std::find(subviews.begin(), subviews.end(), top->view());
    if (it != subviews.end()) {
        for (++it; it != subviews.end(); ++it) {
            if (!(*it)->owningViewController()) layers.push_back(*it);
        }
    }
    std::optional<Hit> hit;
    for (auto layer = layers.rbegin(); layer != layers.rend() && !hit; ++layer) {
        hit = hitTest(*layer, p, {0, 0}, window.bounds());
    }
    return hit;
}

// An exception from the step becomes the answer, yet settling still runs. An error from settling
// is appended on a new line after whatever the step said.
std::string run(const std::function<std::string()>& step) {
    std::string answer;
    try {
        answer = step();
    } catch (const std::exception& e) {
        answer = std::string("error: ") + e.what();
    }
    try {
        sim::Driver::settle(sim::Settling::Ready);
    } catch (const std::exception& e) {
        answer += (answer.empty() ? "" : "\n") + std::string("error: ") + e.what();
    }
    return answer;
}

std::string word(const std::string& text) {
    // A handle is used bare only when it is non-empty, holds no space, tab, quote or backslash,
    // and sim::visible leaves it unchanged; otherwise it is quoted.
    const bool plain = !text.empty() && text.find_first_of(" \t\"\\") == std::string::npos && sim::visible(text) == text;
    return plain ? text : sim::quote(text);
}

}  // namespace

Touches::Touches(sim::Screen::WindowSource window) : window_(std::move(window)) {}

std::string Touches::handleOf(const View& view) {
    sim::Screen screen(window_);
    screen.refresh();
    for (const auto& e : screen.elements()) {
        if (e.view.get() != &view) continue;
        std::string handle;
        if (!e.outlet.empty()) {
            handle = e.outlet;
        } else if (!e.text.empty()) {
            handle = word(e.text);
        } else {
            handle.append("#").append(std::to_string(e.number));
        }
        if (e.row) handle.append("@").append(std::to_string(e.row->section)).append(".").append(std::to_string(e.row->row));
        return handle;
    }
    return {};
}

std::string Touches::click(Point point) {
    // run calls the step before it returns, so capturing `point` by reference is enough.
    return run([&] { return clickNow(point); });
}

std::string Touches::drag(Point from, Point to) {
    return run([&] { return dragNow(from, to); });
}

std::string Touches::clickNow(Point p) {
    auto window = window_ ? window_() : nullptr;
    if (!window) return "error: there is no window";
    // Layout comes first, so the frames tested below are current.
    window->layoutIfNeeded();
    auto top = window->topViewController();
    if (auto alert = std::dynamic_pointer_cast<AlertController>(top)) {
        const auto layout = layOutAlert(*alert, window->bounds());
        for (const auto& item : layout.actions) {
            if (!item.frame.contains(p)) continue;
            if (!item.enabled) return "error: the alert's button '" + item.title + "' is disabled";
            item.activate();
            return "alert " + word(item.title);
        }
        for (const auto& [frame, field] : layout.fields) {
            // A tap the field refuses (handleTap false) is answered as an error.
            if (frame.contains(p)) return field->handleTap() ? "" : "error: the alert's field takes no keyboard";
        }
        return kAnswerAlert;
    }
    auto hit = hitOnScreen(*window, top, p);
    if (!hit) return "";  // outside every view: the window takes it, and nothing answers
    if (hit->bar) {
        if (!hit->item) return "";
        const ChromeItem item = *hit->item;
        if (!item.enabled) return "error: '" + item.title + "' is disabled";
        item.activate();
        // The item's role sets the wording; any role other than tab or back answers "tap" with the
        // title, or the image name when the title is empty.
        if (item.role == "tab") return "tab " + word(item.title);
        if (item.role == "back") return "back";
        return "tap " + word(item.title.empty() ? item.image : item.title);
    }

    // Innermost first: the first view that answers ends the click; views that do not answer pass
    // the touch on to their superview.
    for (auto link = hit->chain.rbegin(); link != hit->chain.rend(); ++link) {
        const auto& [view, local] = *link;
        if (auto rating = std::dynamic_pointer_cast<StarRatingView>(view)) {
            // The rating gets x in its own content coordinates, with the bounds origin removed
            // again.
            rating->touchAt(local.x - rating->bounds().origin.x);
            return "";
        }
        if (auto control = std::dynamic_pointer_cast<Control>(view)) {
            const std::string handle = handleOf(*control);
            // A disabled control ends the click with an error; the tap does not pass on to its
            // ancestors.
            if (!control->enabled) return "error: the tap does not reach '" + handle + "': it is disabled";
            control->handleTap();
            return handle.empty() ? "" : "tap " + handle;
        }
        if (auto carousel = std::dynamic_pointer_cast<ImageCarousel>(view)) {
            const std::string handle = handleOf(*carousel);
            // A carousel that declines the tap lets it pass outward.
            if (carousel->handleTap()) return "tap " + handle;
            continue;
        }
        if (!view->gestureRecognizers().empty()) {
            const std::string handle = handleOf(*view);
            // When the recognizers decline, the same view is still checked as a cell below before
            // the touch moves outward.
            if (recognizeTap(*view, local)) return handle.empty() ? "" : "tap " + handle;
        }
        auto* parent = view->superview();
        // A cell counts only when its direct superview is a table; the static_cast relies on the
        // dynamic_cast that confirmed it.
        if (auto cell = std::dynamic_pointer_cast<TableViewCell>(view); cell && dynamic_cast<TableView*>(parent)) {
            auto& table = static_cast<TableView&>(*parent);
            if (auto path = table.indexPathForCell(*cell)) {
                if (!table.userSelectRow(*path)) return "error: selection is off in the list";
                // Written row first, then section: row 2 of section 0 gives "row 2 0".
                return "row " + std::to_string(path->row) + " " + std::to_string(path->section);
            }
        }
        if (auto cell = std::dynamic_pointer_cast<CollectionViewCell>(view); cell && dynamic_cast<CollectionView*>(parent)) {
            auto& grid = static_cast<CollectionView&>(*parent);
            if (auto path = grid.indexPathForCell(*cell)) {
                // Unlike the table branch, the grid's selection is answered as done without
                // checking a result.
                grid.userSelectItem(*path);
                return "row " + std::to_string(path->row) + " " + std::to_string(path->section);
            }
        }
    }
    // Nothing took the tap, so the innermost view gets a plain touch.
    hit->chain.back().first->touchesBegan();
    return "touch";
}

std::string Touches::dragNow(Point from, Point to) {
    auto window = window_ ? window_() : nullptr;
    if (!window) return "error: there is no window";
    window->layoutIfNeeded();
    auto top = window->topViewController();
    if (std::dynamic_pointer_cast<AlertController>(top)) return kAnswerAlert;
    auto hit = hitOnScreen(*window, top, from);
    // Bars and empty space have nothing to drag.
    if (!hit || hit->bar) return "error: nothing there moves";
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    // A tie counts as horizontal: dx 30 with dy -30 is across.
    const bool across = std::abs(dx) >= std::abs(dy);
    for (auto link = hit->chain.rbegin(); link != hit->chain.rend(); ++link) {
        const auto& view = link->first;
        // Carousels take only horizontal drags. A finger moving left (dx < 0) turns to the next
        // item (+1).
        if (auto carousel = std::dynamic_pointer_cast<ImageCarousel>(view); carousel && across) {
            // A short drag on a carousel ends here with "" instead of passing outward.
            if (std::abs(dx) < kSwipeDistance) return "";
            const std::string handle = handleOf(*carousel);
            if (!carousel->swipe(dx < 0 ? 1 : -1)) return "error: the carousel has nothing to turn to";
            return std::string("swipe ") + (dx < 0 ? "left " : "right ") + handle;
        }
        auto scroll = std::dynamic_pointer_cast<ScrollView>(view);
        if (!scroll || !scroll->scrollEnabled) continue;
        const Point max = scroll->maxContentOffset();
        const bool scrollsAcross = max.x > -scroll->contentInset.left;
        // A refresh header makes a list count as scrolling down even when its content fits, so a
        // short list can still be pulled.
        const bool scrollsDown = max.y > -scroll->contentInset.top || scroll->refreshHeader();
        if (scroll->pagingEnabled) {
            const bool pagesAcross = scroll->contentSize.width > scroll->width();
            const double delta = pagesAcross ? dx : dy;
            // A drag against the paging direction passes on to an outer scroll view.
            if (pagesAcross != across) continue;
            if (std::abs(delta) < kSwipeDistance) return "";
            const bool forward = delta < 0;
            if (!scroll->swipePage(forward ? 1 : -1)) {
                // Answered as a note, without the "error: " prefix.
                return std::string("there is no page further ") + (forward ? "right" : "left");
            }
            return std::string("swipe ") + (forward ? "left" : "right");
        }
        // A scroll view that cannot move in the drag's direction is skipped, so an outer one can
        // take the drag.
        if (across ? !scrollsAcross : !scrollsDown) continue;
        const Point start = scroll->contentOffset();
        // The offset moves against the finger: a drag 100 down lowers y by 100. x moves only when
        // the view scrolls across; y always moves by dy.
        Point target{scrollsAcross ? start.x - dx : start.x, start.y - dy};
        // With top inset 0 and offset 0, dy 60 gives target y -60, below -50, so the list pulls;
        // dy 40 gives -40 and scrolls instead.
        if (!across && dy > 0 && scroll->refreshHeader() && target.y < -scroll->contentInset.top - kPullDistance) {
            scroll->pullDown();
            return "pull";
        }
        scroll->drag(target);
        // The offset is read back after the drag, so the answer reports where the content actually
        // ended up.
        const Point now = scroll->contentOffset();
        char numbers[64];
        // %g drops trailing zeros: an offset of (0,120) is written " 0 120".
        std::snprintf(numbers, sizeof numbers, " %g %g", now.x, now.y);
        const std::string handle = handleOf(*scroll);
        return "scroll " + (handle.empty() ? std::string("#?") : handle) + numbers;
    }
    return "error: nothing there moves";
}

std::string Touches::type(const std::string& text) {
    return run([&]() -> std::string {
        auto field = TextField::firstResponder();
        // Being first responder is not enough: the field must be the one the current drawing shows
        // as being edited.
        const auto shown = draw(window_ ? window_() : nullptr);
        if (!field || !shown.editing || shown.editing->field != field) {
            return "error: no field on the screen is being edited; click one first";
        }
        field->typeText(text);
        return {};
    });
}

std::string Touches::pressReturn() {
    return run([&]() -> std::string {
        auto field = TextField::firstResponder();
        // The same check as typing: the return key goes only to the field the drawing shows as
        // being edited.
        const auto shown = draw(window_ ? window_() : nullptr);
        if (!field || !shown.editing || shown.editing->field != field) {
            return "error: no field on the screen is being edited; click one first";
        }
        field->pressReturn();
        return {};
    });
}

}  // namespace kit::web
