/*
 * Turns the view tree of the key window into numbered text lines and finds the element a handle
 * names. `refresh` rebuilds everything: it walks the screen under any alert, then views laid on
 * the window over it, then the alert itself, and each drawn view becomes one Element carrying its
 * indentation, a number when it can be acted on, the table or collection row it sits in, and
 * whether it lies behind the alert. `find`, `imagePicker`, `visibleScreen`, `navigation` and
 * `tabs` read what the last `refresh` left, so it must run first. `visible` and `quote` escape
 * text so nothing printed acts on a terminal, and `classOf` caches how each concrete view class is
 * drawn.
 */
#include "kit/sim/Screen.h"

#include "kit/ui/Button.h"
#include "kit/ui/CollectionView.h"
#include "kit/ui/ImageCarousel.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/PickerView.h"
#include "kit/ui/ProgressOverlay.h"
#include "kit/ui/RefreshControl.h"
#include "kit/ui/StarRatingView.h"
#include "kit/ui/Switch.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TextField.h"
#include "kit/ui/WebView.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <typeinfo>

namespace kit::sim {

using namespace kit::ui;

namespace {

// The length of the well-formed UTF-8 sequence at the start of `s` (shortest form, no surrogate,
// at most U+10FFFF) with its code point in `c`; 0 when the first byte does not start one.
std::size_t utf8Sequence(std::string_view s, char32_t& c) {
    // Bytes are read as unsigned so the range tests below hold whatever the signedness of char;
    // `s` must not be empty, which `appendVisible` ensures by only passing text from an index
    // below its size.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b = byte(0);
    if (b < 0x80) {
        c = b;
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;
    // The bounds apply only to the second byte; later bytes need only the 10xxxxxx continuation
    // pattern.
    unsigned char high = 0xBF;  // the range of the second byte
    // C0 and C1 are left out because they could only start overlong two-byte forms of U+0000 to
    // U+007F.
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        // E0 followed by 80 to 9F would encode a code point below U+0800, which fits in two bytes.
        if (b == 0xE0) low = 0xA0;   // no overlong form
        if (b == 0xED) high = 0x9F;  // no surrogate
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        // F0 followed by 80 to 8F would encode a code point below U+10000, which fits in three
        // bytes.
        if (b == 0xF0) low = 0x90;
        if (b == 0xF4) high = 0x8F;  // nothing past U+10FFFF
    } else {
        return 0;
    }
    if (s.size() < length || byte(1) < low || byte(1) > high) return 0;
    // Keeps the payload bits of the lead byte: the mask is 0x1F, 0x0F or 0x07 for lengths 2, 3 or
    // 4. For "é" (C3 A9), c starts at 0x03, and (0x03 << 6) | 0x29 gives 0xE9.
    c = b & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        c = (c << 6) | (byte(i) & 0x3F);
    }
    return length;
}

// C0, DEL, C1, and the bidirectional embeddings, overrides and isolates: a terminal acts on them
// (moves the cursor, sets its title, clears, turns the line around) instead of showing them.
bool actsOnTerminal(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// Fixed width, zero-padded, upper-case hex: hex(0x1B, 2) gives "1B". Digits beyond `digits` are
// dropped, and four digits cover every code point `actsOnTerminal` accepts.
std::string hex(unsigned value, int digits) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4) out[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
    return out;
}

void appendVisible(std::string& out, std::string_view text, bool keepLineBreaks, bool quoted) {
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = 0;
        const std::size_t length = utf8Sequence(text.substr(i), c);
        if (length == 0) {
            out += "\\x" + hex(static_cast<unsigned char>(text[i]), 2);
            ++i;
            continue;
        }
        if (quoted && (c == '"' || c == '\\')) {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            // `keepLineBreaks` only affects \n; tabs and carriage returns are always written as
            // escapes.
            out += keepLineBreaks ? "\n" : "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (actsOnTerminal(c)) {
            out += c < 0x80 ? "\\x" + hex(c, 2) : "\\u" + hex(c, 4);
        } else {
            // Printable sequences are copied as their original bytes.
            out.append(text.substr(i, length));
        }
        i += length;
    }
}

}  // namespace

std::string visible(std::string_view text, bool keepLineBreaks) {
    std::string out;
    out.reserve(text.size());
    appendVisible(out, text, keepLineBreaks, false);
    return out;
}

// Line breaks are always escaped here, so a quoted word never spans two lines of output.
std::string quote(std::string_view text) {
    std::string out = "\"";
    appendVisible(out, text, false, true);
    return out + "\"";
}

namespace {

// Yields " [name]" or nothing, so flags can be chained onto a details string.
std::string flag(bool on, std::string_view name) { return on ? " [" + std::string(name) + "]" : std::string(); }

// "section.row", for example "1.3": the same form `parseRow` reads.
std::string rowName(IndexPath p) { return std::to_string(p.section) + "." + std::to_string(p.row); }

// The masked text of a secure field: one bullet per character.
std::string masked(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Counts only bytes that are not UTF-8 continuation bytes, so "é" (two bytes) shows as one
        // bullet.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) out += "•";
    }
    return out;
}

// Any gesture recognizer counts, whatever its kind, but only while the view accepts interaction.
bool hasTapRecognizer(const View& v) { return !v.gestureRecognizers().empty() && v.userInteractionEnabled; }

std::string scrollDetails(ScrollView& scroll) {
    std::string out;
    if (scroll.pagingEnabled) {
        // Paging runs across when the content is wider than the view, otherwise down.
        const bool across = scroll.contentSize.width > scroll.width();
        const double page = across ? scroll.width() : scroll.height();
        const double length = across ? scroll.contentSize.width : scroll.contentSize.height;
        const double offset = across ? scroll.contentOffset().x : scroll.contentOffset().y;
        if (page > 0) {
            // The 0.001 absorbs rounding: content 960 over pages of 320 gives 3 pages, and 960.2
            // also gives 3 instead of 4. At least one page is shown.
            const int pages = std::max(1, static_cast<int>(std::ceil(length / page - 0.001)));
            // The current page is the nearest whole page, 1-based: an offset of 330 with 320-wide
            // pages shows page 2.
            const int current = static_cast<int>(std::lround(offset / page)) + 1;
            out += " page " + std::to_string(current) + "/" + std::to_string(pages);
        }
    }
    // The header is only mentioned while refreshing; the footer's flags only while the footer is
    // not hidden.
    if (auto& header = scroll.refreshHeader(); header && header->isRefreshing()) out += " [refreshing]";
    if (auto& footer = scroll.refreshFooter(); footer && !footer->hidden) {
        out += flag(footer->isRefreshing(), "loading more") + flag(footer->hasNoMoreData(), "no more data");
    }
    return out;
}

// Parses "S.R" or "R" (section 0).
std::optional<IndexPath> parseRow(std::string_view s) {
    // "2" means section 0, row 2. Each part must be a non-empty integer that uses up all of its
    // text, so "1." and ".2" fail.
    IndexPath p;
    const auto dot = s.find('.');
    auto number = [](std::string_view part, int& out) {
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
        return ec == std::errc() && end == part.data() + part.size() && !part.empty();
    };
    if (dot == std::string_view::npos) {
        if (!number(s, p.row)) return std::nullopt;
    } else if (!number(s.substr(0, dot), p.section) || !number(s.substr(dot + 1), p.row)) {
        return std::nullopt;
    }
    return p;
}

}  // namespace

// The source is called again on every `refresh`, so the window is looked up anew each time.
Screen::Screen(WindowSource window) : window_(std::move(window)) {}

std::string Screen::text() const {
    std::string out;
    for (const auto& e : elements_) out += e.line + "\n";
    return out;
}

// Numbers start at 1 and go only to actionable elements; 0 marks the rest. Row and inertness are
// taken from the walk state at the moment of adding. The line holds only the indentation (two
// spaces per level) until `finish` completes it. The returned reference is good only until the
// next `add`, since push_back may reallocate.
Element& Screen::add(std::string kind, int depth, bool actionable, std::string text,
                     const std::shared_ptr<View>& view) {
    Element e;
    e.kind = std::move(kind);
    e.text = std::move(text);
    e.view = view;
    if (view) e.outlet = view->outletName;
    e.number = actionable ? ++counter_ : 0;
    e.row = currentRow_;
    e.inert = inert_;
    e.line = std::string(static_cast<std::size_t>(depth) * 2, ' ');
    elements_.push_back(std::move(e));
    return elements_.back();
}

// "#N" is shown only when there is neither an outlet nor a text, so the handle a line shows is one
// `find` accepts: an unnamed button numbered 4 reads "button #4".
void Screen::finish(Element& e, const std::string& details) {
    e.line += e.kind;
    if (!e.outlet.empty()) e.line += " " + e.outlet;
    if (!e.text.empty()) e.line += " " + quote(e.text);
    if (e.outlet.empty() && e.text.empty() && e.number > 0) e.line += " #" + std::to_string(e.number);
    e.line += details;
}

void Screen::refresh() {
    // All state from the previous walk is cleared, so numbers are reassigned on every refresh.
    elements_.clear();
    counter_ = 0;
    inert_ = false;
    currentRow_.reset();
    alert_.reset();
    base_.reset();
    auto window = window_ ? window_() : nullptr;
    if (!window) {
        finish(add("no-window", 0, false), "");
        return;
    }
    // Frames are read during the walk, so layout must be brought up to date first.
    window->layoutIfNeeded();
    auto top = window->topViewController();
    alert_ = std::dynamic_pointer_cast<AlertController>(top);
    // With an alert on top, the screen that presented it is walked instead, and its elements are
    // marked inert so `find` prefers the alert's.
    base_ = alert_ ? alert_->presentingViewController() : top;
    inert_ = alert_ != nullptr;
    if (base_) {
        // The whole window: origin 0,0, clipped to the window bounds, depth 0.
        const Scope whole{{0, 0}, window->bounds(), 0, std::nullopt};
        walk(base_->view(), whole);
        // Views laid on the window itself over that screen (a dimming cover and the panel it
        // holds) are drawn over it; screens presented later are not such views.
        const auto layers = window->subviews();
        // Window subviews after the base screen's view lie above it; of those, only views that no
        // view controller owns are walked.
        auto it = std::find(layers.begin(), layers.end(), base_->view());
        if (it != layers.end()) {
            for (++it; it != layers.end(); ++it) {
                if (!(*it)->owningViewController()) walk(*it, whole);
            }
        }
    }
    // Cleared before the alert so the alert's own elements are not inert.
    inert_ = false;
    if (alert_) addAlert(*alert_);
}

// What the walk draws a view as: the first of these classes that the view's class derives from,
// in this order.
enum class Screen::Drawn : std::uint8_t {
    overlay, carousel, table, collection, scroll, rating, picker, web, field, toggle, button, label, image, page, other
};

// The dynamic_casts run once per concrete class, and the result is cached by its type_info. The
// order of the else-if chain decides ties: a class deriving from both Button and Label is drawn as
// a button. The table and collection flags are set independently of how the view is drawn.
const Screen::ViewClass& Screen::classOf(const View& v) {
    const std::type_info* type = &typeid(v);
    if (const auto known = classes_.find(type); known != classes_.end()) return known->second;
    ViewClass c;
    c.drawn = Drawn::other;
    c.isTable = dynamic_cast<const TableView*>(&v) != nullptr;
    c.isCollection = dynamic_cast<const CollectionView*>(&v) != nullptr;
    c.isTableCell = dynamic_cast<const TableViewCell*>(&v) != nullptr;
    c.isCollectionCell = dynamic_cast<const CollectionViewCell*>(&v) != nullptr;
    if (dynamic_cast<const ProgressOverlay*>(&v)) c.drawn = Drawn::overlay;
    else if (dynamic_cast<const ImageCarousel*>(&v)) c.drawn = Drawn::carousel;
    else if (dynamic_cast<const ScrollView*>(&v)) c.drawn = c.isTable ? Drawn::table : c.isCollection ? Drawn::collection : Drawn::scroll;
    else if (dynamic_cast<const StarRatingView*>(&v)) c.drawn = Drawn::rating;
    else if (dynamic_cast<const PickerView*>(&v)) c.drawn = Drawn::picker;
    else if (dynamic_cast<const WebView*>(&v)) c.drawn = Drawn::web;
    else if (dynamic_cast<const TextField*>(&v)) c.drawn = Drawn::field;
    else if (dynamic_cast<const Switch*>(&v)) c.drawn = Drawn::toggle;
    else if (dynamic_cast<const Button*>(&v)) c.drawn = Drawn::button;
    else if (dynamic_cast<const Label*>(&v)) c.drawn = Drawn::label;
    else if (dynamic_cast<const ImageView*>(&v)) c.drawn = Drawn::image;
    else if (dynamic_cast<const PageControl*>(&v)) c.drawn = Drawn::page;
    return classes_.emplace(type, c).first->second;
}

void Screen::walk(const std::shared_ptr<View>& v, const Scope& scope) {
    // Hidden or almost transparent views are skipped together with their whole subtree.
    if (v->hidden || v->alpha <= 0.01) return;
    const Rect f = v->frame();
    // The frame is moved into window coordinates by adding the origin of the enclosing scope.
    const Rect onScreen{scope.origin.x + f.minX(), scope.origin.y + f.minY(), f.size.width, f.size.height};
    // A view that is not `seen` draws no line, yet for labels, images, page controls and plain
    // views the walk still goes on into the children, which may be visible.
    const bool seen = scope.clip.intersects(onScreen);
    // Subtracting the bounds origin shifts children by the scroll offset; the clip narrows only
    // when the layer masks to its bounds.
    const Scope inner{{onScreen.minX() - v->bounds().origin.x, onScreen.minY() - v->bounds().origin.y},
                      v->layer.masksToBounds ? scope.clip.intersection(onScreen) : scope.clip,
                      scope.depth,
                      scope.row};
    const int depth = scope.depth;
    // Elements added for this view carry the row of the cell around it.
    currentRow_ = scope.row;

    // The class decides (found once per class); the casts below are to what it derives from.
    switch (classOf(*v).drawn) {
    case Drawn::overlay: {
        if (seen) {
            const auto& overlay = static_cast<const ProgressOverlay&>(*v);
            const bool toast = overlay.mode == ProgressOverlayMode::Text;
            finish(add(toast ? "toast" : "overlay", depth, false, overlay.text, v),
                   overlay.detailsText.empty() ? "" : " " + quote(overlay.detailsText));
        }
        // The overlay's children are not walked.
        return;
    }
    case Drawn::carousel: {
        if (seen) {
            auto& carousel = static_cast<ImageCarousel&>(*v);
            const auto& images = carousel.images();
            std::string details = " " + quote(carousel.imageView()->image.name);
            if (!images.empty()) {
                // The position is 1-based: index 0 of 3 images shows "1/3".
                details += " " + std::to_string(carousel.currentIndex() + 1) + "/" + std::to_string(images.size());
            }
            finish(add("carousel", depth, true, {}, v), details);
        }
        return;
    }
    case Drawn::table:
    case Drawn::collection:
    case Drawn::scroll: {
        if (!seen) return;
        const Drawn drawn = classOf(*v).drawn;
        const char* kind = drawn == Drawn::table ? "table" : drawn == Drawn::collection ? "collection" : "scroll";
        finish(add(kind, depth, true, {}, v), scrollDetails(static_cast<ScrollView&>(*v)));
        Scope children = inner;
        children.depth = depth + 1;
        // Table and collection children are sorted by position so rows list in visual order; a
        // plain scroll view keeps subview order.
        walkChildren(*v, children, drawn != Drawn::scroll);
        return;
    }
    case Drawn::rating: {
        if (seen) {
            char score[16];
            std::snprintf(score, sizeof score, " %.2f", static_cast<const StarRatingView&>(*v).score());
            finish(add("rating", depth, false, {}, v), score);
        }
        return;
    }
    case Drawn::picker: {
        if (!seen) return;
        auto& picker = static_cast<PickerView&>(*v);
        finish(add("picker", depth, true, {}, v), "");
        // One line per component: its index, the selected row's text, then the 1-based row over
        // the count, so row 2 of 5 shows "3/5".
        for (int c = 0; c < picker.numberOfComponents(); ++c) {
            const int row = picker.selectedRowInComponent(c);
            finish(add("component", depth + 1, false),
                   " " + std::to_string(c) + " " + quote(picker.textForRow(row, c)) + " " + std::to_string(row + 1) +
                       "/" + std::to_string(picker.numberOfRowsInComponent(c)));
        }
        return;
    }
    case Drawn::web: {
        if (seen) {
            auto& web = static_cast<WebView&>(*v);
            finish(add("web", depth, false, {}, v), " " + quote(web.address()) + flag(web.isLoading(), "loading"));
        }
        return;
    }
    case Drawn::field: {
        if (!seen) return;
        auto& field = static_cast<TextField&>(*v);
        std::string details = " " + quote(field.secureTextEntry ? masked(field.text) : field.text);
        // An empty field shows its placeholder instead, and the masking applies only to text that
        // is present.
        if (field.text.empty() && !field.placeholder.empty()) details = " placeholder " + quote(field.placeholder);
        details += flag(field.isFirstResponder(), "editing") + flag(!field.enabled, "disabled");
        finish(add("field", depth, true, {}, v), details);
        return;
    }
    case Drawn::toggle: {
        if (seen) {
            auto& sw = static_cast<Switch&>(*v);
            finish(add("switch", depth, true, {}, v),
                   std::string(sw.isOn() ? " on" : " off") + flag(!sw.enabled, "disabled"));
        }
        return;
    }
    case Drawn::button: {
        if (!seen) return;
        auto& button = static_cast<Button&>(*v);
        std::string image = button.currentImage();
        // The background image is named only when the button has neither an image nor a title.
        if (image.empty() && button.currentTitle().empty()) image = button.currentBackgroundImage();
        finish(add("button", depth, true, button.currentTitle(), v), (image.empty() ? "" : " image " + quote(image)) +
                                                                         flag(button.selected, "selected") +
                                                                         flag(!button.enabled, "disabled"));
        return;
    }
    case Drawn::label: {
        const auto& label = static_cast<const Label&>(*v);
        // A label is actionable only while it has a recognizer; `break` lets its children be
        // walked too.
        if (seen && !label.text.empty()) finish(add("label", depth, hasTapRecognizer(*v), label.text, v), "");
        break;
    }
    case Drawn::image: {
        const auto& image = static_cast<const ImageView&>(*v);
        if (seen && (!image.image.empty() || hasTapRecognizer(*v))) {
            finish(add("image", depth, hasTapRecognizer(*v), image.image.name, v), "");
        }
        break;
    }
    case Drawn::page: {
        const auto& page = static_cast<const PageControl&>(*v);
        // With hidesForSinglePage, a single page draws nothing; otherwise any page count above
        // zero is shown.
        if (seen && page.numberOfPages > (page.hidesForSinglePage ? 1 : 0)) {
            finish(add("page", depth, false, {}, v),
                   " " + std::to_string(page.currentPage + 1) + "/" + std::to_string(page.numberOfPages));
        }
        break;
    }
    case Drawn::other:
        if (seen && hasTapRecognizer(*v)) finish(add("view", depth, true, {}, v), "");
        break;
    }

    // For a controller's root view, the navigation bar comes before the content and the tab bar
    // after it.
    if (auto owner = v->owningViewController()) {
        if (auto nav = std::dynamic_pointer_cast<NavigationController>(owner); nav && !nav->navigationBar.hidden) {
            addNavigationBar(*nav, depth);
        }
        if (auto picker = std::dynamic_pointer_cast<ImagePickerController>(owner)) {
            finish(add("image-picker", depth, false), " (answer with: choose FILE)");
            auto weak = std::weak_ptr<ImagePickerController>(picker);
            // The action holds a weak pointer, so the element list does not keep the picker alive.
            add("bar-left", depth + 1, true, "取消").activate = [weak] {
                if (auto p = weak.lock()) p->cancel();
            };
            finish(elements_.back(), "");
        }
        walkChildren(*v, inner, false);
        if (auto tabs = std::dynamic_pointer_cast<TabBarController>(owner); tabs && tabs->isTabBarVisible()) {
            addTabBar(*tabs, depth);
        }
        return;
    }
    walkChildren(*v, inner, false);
}

// Cells whose index path the parent table or collection knows get a "row" or "item" line, and
// their subtree is walked one level deeper with that row. Any other child, or a hidden cell, is
// walked as a plain view.
void Screen::walkChildren(View& view, const Scope& scope, bool byPosition) {
    auto children = view.subviews();
    if (byPosition) {
        std::stable_sort(children.begin(), children.end(), [](const auto& a, const auto& b) {
            return a->top() != b->top() ? a->top() < b->top() : a->left() < b->left();
        });
    }
    const ViewClass& list = classOf(view);
    auto* table = list.isTable ? static_cast<TableView*>(&view) : nullptr;
    auto* grid = list.isCollection ? static_cast<CollectionView*>(&view) : nullptr;
    for (const auto& child : children) {
        std::optional<IndexPath> path;
        const ViewClass* item = nullptr;
        if (table || grid) {
            item = &classOf(*child);
            // Both the child's class and the parent's kind must match before an index path is
            // asked for.
            if (item->isTableCell && table) path = table->indexPathForCell(static_cast<TableViewCell&>(*child));
            if (item->isCollectionCell && grid) path = grid->indexPathForCell(static_cast<CollectionViewCell&>(*child));
        }
        if (!path || child->hidden || child->alpha <= 0.01) {
            walk(child, scope);
            continue;
        }
        const Rect f = child->frame();
        if (!scope.clip.intersects({scope.origin.x + f.minX(), scope.origin.y + f.minY(), f.size.width, f.size.height}))
            continue;
        currentRow_ = path;
        std::string details = " " + rowName(*path);
        if (item->isTableCell) {
            const auto& cell = static_cast<const TableViewCell&>(*child);
            if (cell.accessoryType == TableViewCellAccessoryType::DisclosureIndicator) details += " >";
            if (cell.accessoryType == TableViewCellAccessoryType::Checkmark) details += " ✓";
            details += flag(cell.isSelected(), "selected");
        }
        // Row and item lines are never actionable, so they carry no number; they are reached
        // through the elements inside them.
        finish(add(table ? "row" : "item", scope.depth, false, {}, child), details);
        Scope inside = scope;
        inside.depth = scope.depth + 1;
        inside.row = path;
        walk(child, inside);
        // Restores the enclosing row for the siblings that follow.
        currentRow_ = scope.row;
    }
}

void Screen::addNavigationBar(NavigationController& nav, int depth) {
    auto top = nav.topViewController();
    if (!top) return;
    // Bar elements belong to no row, even inside a cell's walk.
    currentRow_.reset();
    const std::string title = top->navigationItem.title.empty() ? top->title : top->navigationItem.title;
    finish(add("nav", depth, false, title), "");
    std::weak_ptr<NavigationController> weak = sharedFrom(&nav);
    if (nav.showsBackButton()) {
        add("back", depth + 1, true, "‹ " + nav.backButtonTitle()).activate = [weak] {
            if (auto n = weak.lock()) n->popViewController(true);
        };
        finish(elements_.back(), "");
    }
    auto addItem = [&](const char* kind, const std::shared_ptr<BarButtonItem>& item) {
        if (!item) return;
        // The item is captured strongly, so triggering it works even after the bar changes.
        add(kind, depth + 1, true, item->title).activate = [item] { item->trigger(); };
        finish(elements_.back(),
               (item->image.empty() ? "" : " image " + quote(item->image)) + flag(!item->enabled, "disabled"));
    };
    addItem("bar-left", top->navigationItem.leftBarButtonItem);
    addItem("bar-right", top->navigationItem.rightBarButtonItem);
}

void Screen::addTabBar(TabBarController& tabs, int depth) {
    currentRow_.reset();
    finish(add("tabs", depth, false), "");
    std::weak_ptr<TabBarController> weak = sharedFrom(&tabs);
    const auto& controllers = tabs.viewControllers();
    for (int i = 0; i < static_cast<int>(controllers.size()); ++i) {
        // `i` is captured by value, so each tab's action selects its own index.
        add("tab", depth + 1, true, tabs.itemForTab(i).title).activate = [weak, i] {
            if (auto t = weak.lock()) t->setSelectedIndex(i);
        };
        finish(elements_.back(), flag(i == tabs.selectedIndex(), "selected"));
    }
}

void Screen::addAlert(AlertController& alert) {
    currentRow_.reset();
    const bool sheet = alert.preferredStyle() == AlertControllerStyle::ActionSheet;
    finish(add(sheet ? "action-sheet" : "alert", 0, false, alert.title), "");
    if (!alert.message.empty()) finish(add("message", 1, false, alert.message), "");
    // The alert's fields are clipped to the main screen bounds, one level in.
    for (const auto& field : alert.textFields()) walk(field, {{0, 0}, mainScreenBounds(), 1, std::nullopt});
    std::weak_ptr<AlertController> weak = sharedFrom(&alert);
    for (const auto& action : alert.actions()) {
        const std::string title = action->title();
        // The action answers the alert by its title, copied into the closure.
        add("action", 1, true, title).activate = [weak, title] {
            if (auto a = weak.lock()) a->answer(title);
        };
        finish(elements_.back(), flag(action->style() == AlertActionStyle::Cancel, "cancel") +
                                     flag(action->style() == AlertActionStyle::Destructive, "destructive") +
                                     flag(!action->enabled, "disabled"));
    }
}

const Element* Screen::find(std::string_view handle) const {
    std::optional<IndexPath> row;
    if (auto at = handle.rfind('@'); at != std::string_view::npos && at > 0) {
        if ((row = parseRow(handle.substr(at + 1)))) handle = handle.substr(0, at);
    }
    auto matches = [&](const Element& e, bool byText) {
        if (row && e.row != row) return false;
        if (!byText) return !e.outlet.empty() && e.outlet == handle;
        return !e.text.empty() && e.text == handle;
    };
    // Order: outlets of elements not behind the alert, their texts, then the same for inert
    // elements. An outlet wins over an equal text, and the alert wins over the screen under it.
    for (bool inert : {false, true}) {
        for (bool byText : {false, true}) {
            for (const auto& e : elements_) {
                if (e.inert == inert && matches(e, byText)) return &e;
            }
        }
    }
    // "#N" is tried last and ignores any row suffix; an element whose outlet or text is literally
    // "#3" is found before element 3.
    if (handle.size() > 1 && handle[0] == '#') {
        int n = 0;
        auto [end, ec] = std::from_chars(handle.data() + 1, handle.data() + handle.size(), n);
        if (ec == std::errc() && end == handle.data() + handle.size()) {
            for (const auto& e : elements_) {
                if (e.number == n) return &e;
            }
        }
    }
    return nullptr;
}

std::shared_ptr<ImagePickerController> Screen::imagePicker() const {
    // Null unless the base screen itself is an image picker.
    return std::dynamic_pointer_cast<ImagePickerController>(base_);
}

std::shared_ptr<ViewController> Screen::visibleScreen() const {
    auto vc = base_;
    // Descends through the selected tab and the top of each navigation stack; null when any level
    // along the way is empty.
    for (;;) {
        if (auto tabs = std::dynamic_pointer_cast<TabBarController>(vc)) {
            vc = tabs->selectedViewController();
        } else if (auto nav = std::dynamic_pointer_cast<NavigationController>(vc)) {
            vc = nav->topViewController();
        } else {
            return vc;
        }
        if (!vc) return nullptr;
    }
}

std::shared_ptr<NavigationController> Screen::navigation() const {
    std::shared_ptr<NavigationController> found;
    // Keeps the innermost navigation controller on the path from the base screen, or null when
    // there is none.
    for (auto vc = base_; vc;) {
        if (auto tabs = std::dynamic_pointer_cast<TabBarController>(vc)) {
            vc = tabs->selectedViewController();
        } else if (auto nav = std::dynamic_pointer_cast<NavigationController>(vc)) {
            found = nav;
            vc = nav->topViewController();
        } else {
            break;
        }
    }
    return found;
}

std::shared_ptr<TabBarController> Screen::tabs() const {
    // Only navigation controllers are looked through on the way down; the first tab controller
    // found is returned.
    for (auto vc = base_; vc;) {
        if (auto tabs = std::dynamic_pointer_cast<TabBarController>(vc)) return tabs;
        auto nav = std::dynamic_pointer_cast<NavigationController>(vc);
        if (!nav) break;
        vc = nav->topViewController();
    }
    return nullptr;
}

}  // namespace kit::sim
