/*
 * Turns a window's view tree into a flat list of shapes in paint order, plus the state of the
 * field being edited, and serializes it to JSON for the web renderer. Painter walks the views from
 * the screen under any alert, carrying each parent's screen origin, clip, transform and opacity in
 * a Scope. It adds navigation and tab bars from the Chrome layouts after a screen's children, so
 * they paint over them, and adds an alert last, over everything. Later shapes are drawn on top of
 * earlier ones. Image names are resolved in the app's resource images folder, and only existing
 * files get a source path.
 */
#include "kit/web/Drawing.h"

#include "kit/foundation/AppPaths.h"
#include "kit/sim/Screen.h"
#include "kit/ui/Button.h"
#include "kit/ui/CollectionView.h"
#include "kit/ui/ImageCarousel.h"
#include "kit/ui/ImagePickerController.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/PickerView.h"
#include "kit/ui/ProgressOverlay.h"
#include "kit/ui/RefreshControl.h"
#include "kit/ui/StarRatingView.h"
#include "kit/ui/Switch.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TextMetrics.h"
#include "kit/ui/Utf8.h"
#include "kit/ui/WebView.h"
#include "kit/web/Chrome.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace kit::web {

using namespace kit::ui;

// Composes two transforms: the result applies `o` first and then this one, with (a, b, c, d) the
// linear part and (e, f) the translation.
Affine Affine::operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.e + c * o.f + e, b * o.e + d * o.f + f};
}

namespace {

// The view's transform, a rotation and a scale about `centre` (on the screen).
Affine about(const Transform& t, Point centre) {
    // With no rotation or scale, a default Affine is returned without any trigonometry.
    if (t == Transform::identity()) return {};
    const double cs = std::cos(t.rotation) * t.scale;
    const double sn = std::sin(t.rotation) * t.scale;
    // The translation moves `centre` to the origin, rotates and scales, then moves it back, so the
    // centre stays put: p′ = M(p − centre) + centre.
    return {cs, sn, -sn, cs, centre.x - cs * centre.x + sn * centre.y, centre.y - sn * centre.x - cs * centre.y};
}

// Accepts only letters, digits and . _ - @, with no leading dot and at most 200 bytes. A name with
// a slash is rejected, so it stays a single file name inside the images folder.
bool isImageNameSafe(const std::string& name) {
    if (name.empty() || name.size() > 200 || name.front() == '.') return false;
    return std::all_of(name.begin(), name.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return std::isalnum(c) || c == '.' || c == '_' || c == '-' || c == '@';
    });
}

// Makes one bullet per code point, so a secure field shows as many dots as characters typed.
std::string masked(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < codePoints(text).size(); ++i) out += "•";
    return out;
}

// The first matching cast wins, so a view that passes several casts gets the earliest role listed.
// Cells are tried before tables, and tables before plain scroll views.
std::string viewRole(const View& v) {
    if (dynamic_cast<const TableViewCell*>(&v)) return "row";
    if (dynamic_cast<const CollectionViewCell*>(&v)) return "item";
    if (dynamic_cast<const TableView*>(&v)) return "table";
    if (dynamic_cast<const CollectionView*>(&v)) return "collection";
    if (dynamic_cast<const ScrollView*>(&v)) return "scroll";
    if (dynamic_cast<const TextField*>(&v)) return "field";
    if (dynamic_cast<const Switch*>(&v)) return "switch";
    if (dynamic_cast<const Button*>(&v)) return "button";
    if (dynamic_cast<const Label*>(&v)) return "label";
    if (dynamic_cast<const ImageView*>(&v)) return "image";
    if (dynamic_cast<const ImageCarousel*>(&v)) return "carousel";
    if (dynamic_cast<const PickerView*>(&v)) return "picker";
    if (dynamic_cast<const WebView*>(&v)) return "web";
    if (dynamic_cast<const StarRatingView*>(&v)) return "rating";
    return "view";
}

// Where the parent's content starts on the screen, and what the way down did to its children.
struct Scope {
    // origin is the screen point of the parent's content origin. clip is the screen rectangle that
    // children must stay inside, set once some ancestor masks to bounds. transform and opacity
    // accumulate down the tree.
    Point origin;
    std::optional<Rect> clip;
    Affine transform;
    double opacity = 1;
};

class Painter {
public:
    // Appends to `out`, which must outlive the painter.
    explicit Painter(Drawing& out) : out_(out) {}

    void paint(Window& window) {
        // Layout runs first so the frames read during the walk are current.
        screen_ = window.bounds();
        window.layoutIfNeeded();
        add("box", "window", screen_, {})->fill = window.backgroundColor;
        auto top = window.topViewController();
        auto alert = std::dynamic_pointer_cast<AlertController>(top);
        // An alert is not walked as a view; the screen that presented it is drawn underneath
        // instead.
        auto base = alert ? alert->presentingViewController() : top;
        // Under an alert no field takes typing: the alert comes first.
        underAlert_ = alert != nullptr;
        if (base) {
            const Scope whole{{0, 0}, std::nullopt, {}, 1};
            walk(base->view(), whole);
            // Window subviews above the base screen's view are drawn over it, but ones owned by a
            // view controller are skipped.
            const auto layers = window.subviews();
            auto it = std::find(layers.begin(), layers.end(), base->view());
            if (it != layers.end()) {
                for (++it; it != layers.end(); ++it) {
                    if (!(*it)->owningViewController()) walk(*it, whole);
                }
            }
        }
        // The flag is reset before the alert so the alert's own text fields can show as being
        // edited.
        underAlert_ = false;
        if (alert) drawAlert(*alert);
    }

private:
    // A shape of `frame` as `scope` shows it; null (nothing added) when none of it shows.
    Shape* add(const char* kind, std::string role, const Rect& frame, const Scope& scope, const View* view = nullptr) {
        // Nothing is added for an empty frame or a frame wholly outside the clip. Without a
        // transform, a frame wholly off the screen is also dropped; a transformed shape is kept
        // because its frame alone does not tell where it lands. The clip is stored only when it
        // actually cuts the frame. The returned pointer is to the last shape, so callers fill it
        // in before adding another.
        if (frame.size.width <= 0 || frame.size.height <= 0) return nullptr;
        Shape s;
        if (scope.clip) {
            const Rect shown = frame.intersection(*scope.clip);
            if (shown.isEmpty()) return nullptr;
            if (shown != frame) s.clip = shown;
        }
        if (scope.transform.isIdentity() && !(s.clip ? *s.clip : frame).intersects(screen_)) return nullptr;
        s.kind = kind;
        s.role = std::move(role);
        if (view) s.name = view->outletName;
        s.frame = frame;
        s.transform = scope.transform;
        s.opacity = scope.opacity;
        out_.shapes.push_back(std::move(s));
        return &out_.shapes.back();
    }

    Shape* text(std::string role, const Rect& frame, const Scope& scope, const std::string& content, double fontSize,
                Color color, TextAlignment alignment = TextAlignment::Left, int lines = 1, const View* view = nullptr) {
        // Empty content adds nothing, which is how empty titles, messages and labels disappear.
        if (content.empty()) return nullptr;
        Shape* s = add("text", std::move(role), frame, scope, view);
        if (!s) return nullptr;
        s->text = sim::visible(content, true);
        s->fontSize = fontSize;
        s->textColor = color;
        s->alignment = alignment;
        s->lines = lines;
        return s;
    }

    Shape* image(std::string role, const Rect& frame, const Scope& scope, const std::string& name,
                 const View* view = nullptr) {
        // The source stays empty when no image file of that name exists.
        if (name.empty()) return nullptr;
        Shape* s = add("image", std::move(role), frame, scope, view);
        if (!s) return nullptr;
        s->text = sim::visible(name);
        s->source = imageSource(name);
        return s;
    }

    // The view's own rectangle: background, border, corners.
    void box(const View& v, const Rect& on, const Scope& scope, Color fill) {
        // A view with a transparent fill and no border adds no box. Otherwise the corner radius is
        // copied whether or not there is a border.
        if (fill.a <= 0 && v.layer.borderWidth <= 0) return;
        Shape* s = add("box", viewRole(v), on, scope, &v);
        if (!s) return;
        s->fill = fill;
        if (v.layer.borderWidth > 0) {
            s->borderWidth = v.layer.borderWidth;
            s->borderColor = v.layer.borderColor;
        }
        s->cornerRadius = v.layer.cornerRadius;
    }

    void walk(const std::shared_ptr<View>& v, const Scope& scope) {
        // Hidden or nearly transparent views are skipped together with their whole subtree.
        if (v->hidden || v->alpha <= 0.01) return;
        const Rect f = v->frame();
        const Rect on{scope.origin.x + f.minX(), scope.origin.y + f.minY(), f.size.width, f.size.height};
        Scope self = scope;
        self.opacity *= v->alpha;
        // The view's transform turns about its own centre on the screen and is composed onto the
        // parent's.
        self.transform = scope.transform * about(v->transform, {on.midX(), on.midY()});
        Scope inner = self;
        // Children are placed relative to the bounds origin, so a scroll offset shifts them. A
        // view at screen y 64 with bounds origin y 100 places its children from y −36.
        inner.origin = {on.minX() - v->bounds().origin.x, on.minY() - v->bounds().origin.y};
        // Masking narrows the clip for the children only; the view's own box uses the parent's
        // clip.
        if (v->layer.masksToBounds) inner.clip = scope.clip ? scope.clip->intersection(on) : on;

        // A progress overlay is drawn on its own, and its subviews are not walked.
        if (auto overlay = std::dynamic_pointer_cast<ProgressOverlay>(v)) {
            drawOverlay(*overlay, on, self);
            return;
        }
        Color fill = v->backgroundColor;
        // A selected cell draws a light grey fill unless its selection style is None.
        if (auto cell = std::dynamic_pointer_cast<TableViewCell>(v);
            cell && cell->isSelected() && cell->selectionStyle != TableViewCellSelectionStyle::None) {
            fill = Color::rgb255(217, 217, 217);
        }
        box(*v, on, self, fill);

        // The branches below decide whether subviews are walked. Stars, pickers, web views, fields
        // and switches are drawn as their own shapes and skip them. Scroll views walk their
        // children themselves before adding the refresh bands.
        bool children = true;
        if (auto scroll = std::dynamic_pointer_cast<ScrollView>(v)) {
            walkChildren(*scroll, inner);
            drawRefreshControls(*scroll, on, self, inner);
            children = false;
        } else if (auto rating = std::dynamic_pointer_cast<StarRatingView>(v)) {
            drawStars(*rating, on, self);
            children = false;
        } else if (auto picker = std::dynamic_pointer_cast<PickerView>(v)) {
            Scope rows = self;
            // Picker rows are clipped to the picker's own rectangle even when it does not mask to
            // bounds.
            rows.clip = self.clip ? self.clip->intersection(on) : on;
            drawPicker(*picker, on, rows);
            children = false;
        } else if (auto web = std::dynamic_pointer_cast<WebView>(v)) {
            // A web view with a clear background gets a light grey box. It is drawn as its address
            // text, with an extra line while it loads.
            if (!v->backgroundColor.a) box(*v, on, self, Color::rgb255(242, 242, 242));
            text("web", on, self, web->address() + (web->isLoading() ? "\n加载中…" : ""), 12, Color::gray(),
                 TextAlignment::Center, 0, v.get());
            children = false;
        } else if (auto field = std::dynamic_pointer_cast<TextField>(v)) {
            drawField(field, on, self);
            children = false;
        } else if (auto sw = std::dynamic_pointer_cast<Switch>(v)) {
            if (Shape* s = add("switch", "switch", on, self, v.get())) {
                s->on = sw->isOn();
                s->enabled = sw->enabled;
            }
            children = false;
        } else if (auto button = std::dynamic_pointer_cast<Button>(v)) {
            drawButton(*button, on, self);
        } else if (auto label = std::dynamic_pointer_cast<Label>(v)) {
            text("label", on, self, label->text, label->fontSize, label->textColor, label->textAlignment,
                 label->numberOfLines, v.get());
        } else if (auto imageView = std::dynamic_pointer_cast<ImageView>(v)) {
            image("image", on, self, imageView->image.name, v.get());
        } else if (auto page = std::dynamic_pointer_cast<PageControl>(v)) {
            // With hidesForSinglePage the dots need two or more pages; otherwise one or more.
            if (page->numberOfPages > (page->hidesForSinglePage ? 1 : 0)) {
                if (Shape* s = add("dots", "page", on, self, v.get())) {
                    s->pages = page->numberOfPages;
                    s->page = page->currentPage;
                }
            }
        }

        // Bars of the controller that owns this view are added after its children, with this
        // view's scope, so they paint over the content.
        auto owner = v->owningViewController();
        if (children) walkChildren(*v, inner);
        if (auto nav = std::dynamic_pointer_cast<NavigationController>(owner); nav && !nav->navigationBar.hidden) {
            drawNavigationBar(layOutNavigationBar(*nav, on.origin, on.size.width), nav->navigationBar.backgroundImage,
                              self);
        }
        if (auto picker = std::dynamic_pointer_cast<ImagePickerController>(owner)) {
            drawNavigationBar(layOutImagePickerBar(picker, on.size.width), {}, self);
            text("image-picker", {on.minX() + 20, on.minY() + 100, on.size.width - 40, 60}, self,
                 "choose FILE", 15, Color::gray(), TextAlignment::Center, 0);
        }
        if (auto tabs = std::dynamic_pointer_cast<TabBarController>(owner); tabs && tabs->isTabBarVisible()) {
            drawTabBar(layOutTabBar(*tabs, on), self);
        }
    }

    // Walks a copy of the subview list, so changes to the view's subviews during the walk do not
    // affect it.
    void walkChildren(View& view, const Scope& scope) {
        auto* table = dynamic_cast<TableView*>(&view);
        for (const auto& child : std::vector(view.subviews())) {
            walk(child, scope);
            auto cell = table ? std::dynamic_pointer_cast<TableViewCell>(child) : nullptr;
            // Accessories and separators are drawn only for visible cells that the table has an
            // index path for. They come after the cell so they are on top, and use the cell's
            // opacity but not its transform.
            if (!cell || cell->hidden || cell->alpha <= 0.01 || !table->indexPathForCell(*cell)) continue;
            const Rect f = cell->frame();
            const Rect on{scope.origin.x + f.minX(), scope.origin.y + f.minY(), f.size.width, f.size.height};
            Scope rowScope = scope;
            rowScope.opacity *= cell->alpha;
            if (cell->accessoryType == TableViewCellAccessoryType::DisclosureIndicator) {
                text("accessory", {on.maxX() - 30, on.minY(), 20, on.size.height}, rowScope, "›", 24,
                     Color::rgb255(199, 199, 204), TextAlignment::Center);
            } else if (cell->accessoryType == TableViewCellAccessoryType::Checkmark) {
                text("accessory", {on.maxX() - 34, on.minY(), 24, on.size.height}, rowScope, "✓", 17, tintColor(),
                     TextAlignment::Center);
            }
            if (table->separatorStyle == TableViewCellSeparatorStyle::SingleLine) {
                // Separators run along the cell's bottom half-point, inset 15 points from its left
                // edge.
                if (Shape* s = add("box", "separator", {on.minX() + 15, on.maxY() - 0.5, on.size.width - 15, 0.5},
                                   rowScope)) {
                    s->fill = Color::rgb255(200, 199, 204);
                }
            }
        }
    }

    void drawRefreshControls(ScrollView& scroll, const Rect& on, const Scope& self, const Scope& inner) {
        constexpr double kHeight = 44;
        // The header band covers the top 44 points of the scroll view, and only while it is
        // refreshing.
        if (auto& header = scroll.refreshHeader(); header && header->isRefreshing()) {
            const Rect band{on.minX(), on.minY(), on.size.width, kHeight};
            if (Shape* s = add("box", "refresh-header", band, self)) s->fill = Color::white().withAlpha(0.92);
            add("spinner", "refresh-header", {band.midX() - 80, band.midY() - 10, 20, 20}, self);
            text("refresh-header", {band.midX() - 55, band.minY(), 160, kHeight}, self, "正在刷新数据中...", 14,
                 Color::gray());
        }
        auto& footer = scroll.refreshFooter();
        if (!footer || footer->hidden) return;
        // An idle footer is not drawn while the content has no height.
        if (!footer->isRefreshing() && !footer->hasNoMoreData() && scroll.contentSize.height <= 0) return;
        // The footer band starts right after the end of the content and moves with the scroll
        // offset. It is clipped to the scroll view when no narrower clip applies.
        const Rect band{on.minX(), inner.origin.y + scroll.contentSize.height, on.size.width, kHeight};
        const char* words = footer->isRefreshing()   ? "正在加载更多的数据..."
                            : footer->hasNoMoreData() ? "已经全部加载完毕"
                                                      : "点击或上拉加载更多";
        Scope clipped = inner;
        clipped.clip = inner.clip ? inner.clip : on;
        if (footer->isRefreshing()) add("spinner", "refresh-footer", {band.midX() - 90, band.midY() - 10, 20, 20}, clipped);
        text("refresh-footer", band, clipped, words, 14, Color::gray(), TextAlignment::Center);
    }

    void drawField(const std::shared_ptr<TextField>& field, const Rect& on, const Scope& self) {
        // A field under an alert never shows as being edited, since the alert takes the typing.
        const bool editing = field->isFirstResponder() && !underAlert_;
        const bool empty = field->text.empty();
        // An empty field shows its placeholder in the placeholder colour, and a secure field shows
        // bullets.
        const std::string shown = empty ? field->placeholder : field->secureTextEntry ? masked(field->text) : field->text;
        if (Shape* s = text("field", on, self, shown, field->fontSize, empty ? placeholderColor() : field->textColor,
                            field->textAlignment, 1, field.get())) {
            s->enabled = field->enabled;
            s->editing = editing;
        }
        // Only one editing state is kept, so a later editing field replaces an earlier one. For
        // secure fields the text is left out and only its length in code points is sent.
        if (editing) {
            Editing e;
            e.field = field;
            e.frame = on;
            e.secure = field->secureTextEntry;
            if (!e.secure) e.text = sim::visible(field->text);
            e.length = codePoints(field->text).size();
            e.placeholder = sim::visible(field->placeholder);
            e.fontSize = field->fontSize;
            e.textColor = field->textColor;
            e.alignment = field->textAlignment;
            e.keyboard = field->keyboardType;
            out_.editing = std::move(e);
        }
    }

    void drawButton(Button& button, const Rect& on, const Scope& self) {
        image("button-background", on, self, button.currentBackgroundImage(), &button);
        const std::string title = button.currentTitle();
        const std::string picture = button.currentImage();
        Size natural = picture.empty() ? Size{} : Image::named(picture).size;
        // The image keeps its own size or shrinks, never grows. Beside a title it is limited by
        // the button's height; alone, by its width as well. A 48 × 48 image on a 100 × 30 button
        // with a title scales by min(1, 30/48, 30/48) = 0.625 to 30 × 30.
        if (!picture.empty()) {
            // At its own size, made smaller to fit the button (beside the title, as high as the button).
            const double room = title.empty() ? on.size.width : on.size.height;
            const double scale = std::min({1.0, room / std::max(natural.width, 1.0), on.size.height / std::max(natural.height, 1.0)});
            natural = {natural.width * scale, natural.height * scale};
        }
        // The title gets its modelled width plus 2, but no more than the image leaves. Image and
        // title are then centred together as one block.
        const double titleWidth = title.empty() ? 0 : std::min(textWidth(title, button.titleFontSize) + 2, on.size.width - natural.width);
        const double left = on.midX() - (natural.width + titleWidth) / 2;
        const auto mark = [&](Shape* s) {
            if (!s) return;
            s->enabled = button.enabled;
            s->selected = button.selected;
        };
        mark(image("button", {left, on.midY() - natural.height / 2, natural.width, natural.height}, self, picture,
                   &button));
        if (!title.empty()) {
            // With an image, the title starts right after it and is left aligned; without one, it
            // is centred on the whole button.
            const Rect frame = picture.empty() ? on
                                               : Rect{left + natural.width, on.minY(), on.maxX() - left - natural.width,
                                                      on.size.height};
            mark(text("button", frame, self, title, button.titleFontSize, button.currentTitleColor(),
                      picture.empty() ? TextAlignment::Center : TextAlignment::Left, 1, &button));
        }
    }

    void drawOverlay(ProgressOverlay& overlay, const Rect& on, const Scope& self) {
        // Text mode is a toast: it has no spinner and no 110 × 110 minimum size.
        const bool toast = overlay.mode == ProgressOverlayMode::Text;
        const char* role = toast ? "toast" : "overlay";
        // Text wraps in the overlay's width less 80 points, but never less than 40. Lines are 21
        // points at size 16 and 16 points at size 12, with 4 between the main and detail text.
        const double maxText = std::max(40.0, on.size.width - 80);
        const double textW = std::min(maxText, std::max(textWidth(overlay.text, 16), textWidth(overlay.detailsText, 12)));
        const int lines = overlay.text.empty() ? 0 : lineCount(overlay.text, 16, maxText);
        const int detailLines = overlay.detailsText.empty() ? 0 : lineCount(overlay.detailsText, 12, maxText);
        const double textH = lines * 21.0 + detailLines * 16.0 + (lines && detailLines ? 4 : 0);
        const double spinner = toast ? 0 : 37;
        const double w = std::ceil(std::max(toast ? 0.0 : 110.0, textW + 40));
        // For a spinner with one short line (textH 21), the panel is max(110, 20 + 37 + 12 + 21 +
        // 20) = 110 high. Its content starts (110 − 37 − 12 − 21) / 2 = 20 below the top.
        const double h = std::ceil(std::max(toast ? 0.0 : 110.0, 20 + spinner + (spinner && textH ? 12 : 0) + textH + 20));
        const Rect panel{std::round(on.midX() - w / 2), std::round(on.midY() - h / 2), w, h};
        if (Shape* s = add("box", role, panel, self, &overlay)) {
            s->fill = Color::black().withAlpha(0.8);
            s->cornerRadius = 8;
        }
        double y = panel.minY() + (h - spinner - (spinner && textH ? 12 : 0) - textH) / 2;
        if (!toast) {
            add("spinner", role, {panel.midX() - spinner / 2, y, spinner, spinner}, self);
            y += spinner + (textH ? 12 : 0);
        }
        if (Shape* s = text(role, {panel.minX() + 20, y, w - 40, lines * 21.0}, self, overlay.text, 16, Color::white(),
                            TextAlignment::Center, 0)) {
            s->bold = true;
        }
        y += lines * 21.0 + (lines && detailLines ? 4 : 0);
        text(role, {panel.minX() + 20, y, w - 40, detailLines * 16.0}, self, overlay.detailsText, 12, Color::white(),
             TextAlignment::Center, 0);
    }

    void drawStars(StarRatingView& rating, const Rect& on, const Scope& self) {
        // There is at least one star. The score is clamped to 0…1 and scaled by the star count, so
        // 5 stars at 0.7 fill three whole stars and half of the fourth.
        const int n = std::max(1, rating.numberOfStars());
        const double w = on.size.width / n;
        const double size = std::max(1.0, std::min(w, on.size.height) * 0.9);
        const double filled = std::clamp(static_cast<double>(rating.score()), 0.0, 1.0) * n;
        for (int i = 0; i < n; ++i) {
            const Rect star{on.minX() + i * w, on.minY(), w, on.size.height};
            text("rating", star, self, "★", size, Color::rgb255(221, 221, 221), TextAlignment::Center);
            const double part = std::clamp(filled - i, 0.0, 1.0);
            if (part <= 0) continue;
            // Each lit star is a gold copy over the grey one, clipped to the filled fraction of
            // its cell.
            Scope lit = self;
            const Rect shown{star.minX(), star.minY(), w * part, star.size.height};
            lit.clip = self.clip ? self.clip->intersection(shown) : shown;
            text("rating", star, lit, "★", size, Color::rgb255(255, 176, 0), TextAlignment::Center);
        }
    }

    void drawPicker(PickerView& picker, const Rect& on, const Scope& inner) {
        const int components = picker.numberOfComponents();
        if (components <= 0) return;
        const double w = on.size.width / components;
        for (int c = 0; c < components; ++c) {
            const int count = picker.numberOfRowsInComponent(c);
            const int selected = picker.selectedRowInComponent(c);
            auto delegate = picker.delegate();
            // Rows are 32 high unless the delegate says otherwise.
            const double rowHeight = delegate ? delegate->rowHeightForComponent(picker, c) : 32;
            // Only the selected row and up to three rows on each side are drawn. The selected row
            // is centred vertically and drawn larger.
            for (int r = std::max(0, selected - 3); r < std::min(count, selected + 4); ++r) {
                const Rect row{on.minX() + c * w, on.midY() - rowHeight / 2 + (r - selected) * rowHeight, w, rowHeight};
                const bool chosen = r == selected;
                if (Shape* s = text("picker-row", row, inner, picker.textForRow(r, c), chosen ? 20 : 17,
                                    chosen ? Color::black() : Color::rgb255(160, 160, 160), TextAlignment::Center)) {
                    s->selected = chosen;
                }
            }
        }
        // The two selection hairlines sit 16 points above and below the middle, whatever the row
        // height.
        for (double y : {on.midY() - 16, on.midY() + 16}) {
            if (Shape* s = add("box", "picker-line", {on.minX(), y, on.size.width, 0.5}, inner)) s->fill = hairlineColor();
        }
    }

    void drawBarItem(const ChromeItem& item, const Scope& scope) {
        // An image-only item draws a 24 × 24 image centred in the item.
        if (!item.image.empty() && item.title.empty()) {
            image(item.role, {item.frame.midX() - 12, item.frame.midY() - 12, 24, 24}, scope, item.image);
            return;
        }
        // Left items skip the 8-point margin on their left. Right items keep their start and align
        // right, leaving the margin on their right.
        const Rect frame{item.role == "bar-right" ? item.frame.minX() : item.frame.minX() + 8, item.frame.minY(),
                         item.frame.size.width - 8, item.frame.size.height};
        if (Shape* s = text(item.role, frame, scope, item.title, 17, item.color,
                            item.role == "bar-right" ? TextAlignment::Right : TextAlignment::Left)) {
            s->bold = item.bold;
            s->enabled = item.enabled;
        }
    }

    void drawNavigationBar(const NavigationBarLayout& bar, const std::string& backgroundImage, const Scope& scope) {
        // The last navigation bar drawn sets the drawing's title.
        out_.title = bar.title;
        // The fill, background image, bottom hairline, title and items are added in that order,
        // each drawn over the ones before.
        if (Shape* s = add("box", "nav-bar", bar.frame, scope)) s->fill = barColor();
        image("nav-bar", bar.frame, scope, backgroundImage);
        if (Shape* s = add("box", "nav-bar", {bar.frame.minX(), bar.frame.maxY() - 0.5, bar.frame.size.width, 0.5}, scope)) {
            s->fill = hairlineColor();
        }
        if (Shape* s = text("nav-title", bar.titleFrame, scope, bar.title, 17, Color::black(), TextAlignment::Center)) {
            s->bold = true;
        }
        for (const auto& item : bar.items) drawBarItem(item, scope);
    }

    void drawTabBar(const TabBarLayout& bar, const Scope& scope) {
        if (Shape* s = add("box", "tab-bar", bar.frame, scope)) s->fill = Color::rgb255(247, 247, 247);
        if (Shape* s = add("box", "tab-bar", {bar.frame.minX(), bar.frame.minY(), bar.frame.size.width, 0.5}, scope)) {
            s->fill = hairlineColor();
        }
        for (const auto& item : bar.items) {
            // Each tab shows a 25 × 25 icon 4 points below the bar's top and a 10-point title
            // starting 31 points down.
            image("tab", {item.frame.midX() - 12.5, item.frame.minY() + 4, 25, 25}, scope, item.image);
            if (Shape* s = text("tab", {item.frame.minX(), item.frame.minY() + 31, item.frame.size.width, 14}, scope,
                                item.title, 10, item.color, TextAlignment::Center)) {
                s->selected = item.selected;
            }
        }
    }

    void drawAlert(AlertController& alert) {
        const Scope whole{{0, 0}, std::nullopt, {}, 1};
        // The dim layer uses the alert view's background once that view is loaded, and 40% black
        // before.
        const Color dim = alert.isViewLoaded() ? alert.view()->backgroundColor : Color::black().withAlpha(0.4);
        if (Shape* s = add("box", "alert-dim", screen_, whole)) s->fill = dim;
        const bool sheet = alert.preferredStyle() == AlertControllerStyle::ActionSheet;
        const AlertLayout layout = layOutAlert(alert, screen_);
        for (const Rect& panel : layout.panels) {
            if (Shape* s = add("box", sheet ? "action-sheet" : "alert", panel, whole)) {
                s->fill = Color::rgb255(248, 248, 248).withAlpha(0.98);
                s->cornerRadius = 13;
            }
        }
        const Color headerColor = sheet ? Color::rgb255(143, 143, 143) : Color::black();
        if (Shape* s = text("alert-title", layout.titleFrame, whole, alert.title, layout.titleSize, headerColor,
                            TextAlignment::Center, 0)) {
            s->bold = true;
        }
        text("alert-message", layout.messageFrame, whole, alert.message, layout.messageSize, headerColor,
             TextAlignment::Center, 0);
        for (const auto& [frame, field] : layout.fields) {
            if (Shape* s = add("box", "field", frame, whole, field.get())) {
                s->fill = Color::white();
                s->borderColor = hairlineColor();
                s->borderWidth = 0.5;
                s->cornerRadius = 4;
            }
            // Field text is inset 4 points inside its box. It goes through drawField so an alert
            // field can carry the editing state.
            drawField(field, {frame.minX() + 4, frame.minY(), frame.size.width - 8, frame.size.height}, whole);
        }
        for (const Rect& line : layout.separators) {
            if (Shape* s = add("box", "alert-line", line, whole)) s->fill = hairlineColor();
        }
        for (const auto& item : layout.actions) {
            // Sheet buttons use 20-point titles and alert buttons 17-point titles.
            if (Shape* s = text(item.role, item.frame, whole, item.title, sheet ? 20 : 17, item.color,
                                TextAlignment::Center)) {
                s->bold = item.bold;
                s->enabled = item.enabled;
            }
        }
    }

    Drawing& out_;
    Rect screen_;
    bool underAlert_ = false;
};

// Rounds to two decimals to keep the JSON short.
double rounded(double v) { return std::round(v * 100) / 100; }

const char* alignmentName(TextAlignment a) {
    return a == TextAlignment::Center ? "center" : a == TextAlignment::Right ? "right" : "left";
}

const char* keyboardName(KeyboardType k) {
    switch (k) {
        case KeyboardType::NumberPad: return "numeric";
        case KeyboardType::DecimalPad: return "decimal";
        case KeyboardType::PhonePad: return "tel";
        case KeyboardType::EmailAddress: return "email";
        case KeyboardType::URL: return "url";
        default: return "text";
    }
}

// Rectangles are written as [x, y, width, height].
nlohmann::json rectJson(const Rect& r) {
    return nlohmann::json::array({rounded(r.minX()), rounded(r.minY()), rounded(r.size.width), rounded(r.size.height)});
}

}  // namespace

// Tries the name as given, then with .png, then with .jpg. A rejected name, a missing file or a
// filesystem error each give an empty string.
std::string imageFile(const std::string& name) {
    if (!isImageNameSafe(name)) return {};
    const auto folder = AppPaths::resources() / "images";
    for (const char* suffix : {"", ".png", ".jpg"}) {
        std::error_code ec;
        const auto file = folder / (name + suffix);
        if (std::filesystem::is_regular_file(file, ec)) return file.string();
    }
    return {};
}

// The renderer gets a path under /image/ only when the file exists.
std::string imageSource(const std::string& name) { return imageFile(name).empty() ? std::string() : "/image/" + name; }

Drawing draw(const std::shared_ptr<Window>& window) {
    Drawing out;
    // A null window gives an empty drawing.
    if (!window) return out;
    Painter(out).paint(*window);
    return out;
}

std::string cssColor(const Color& color) {
    // Colour channels are clamped to 0…1 and scaled to 0…255. Alpha is written with up to three
    // significant digits.
    const auto channel = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "rgba(%d,%d,%d,%.3g)", channel(color.r), channel(color.g), channel(color.b),
                  std::clamp(color.a, 0.0, 1.0));
    return buffer;
}

nlohmann::json toJson(const Drawing& drawing) {
    nlohmann::json shapes = nlohmann::json::array();
    for (const Shape& s : drawing.shapes) {
        // Keys are short, and most are written only when they differ from their default, which
        // keeps each shape small.
        nlohmann::json j{{"k", s.kind}, {"r", s.role}, {"f", rectJson(s.frame)}};
        if (!s.name.empty()) j["n"] = sim::visible(s.name);
        if (s.clip) j["c"] = rectJson(*s.clip);
        if (!s.transform.isIdentity()) {
            const Affine& m = s.transform;
            // The linear part keeps four decimals and the translation two.
            j["m"] = {std::round(m.a * 1e4) / 1e4, std::round(m.b * 1e4) / 1e4, std::round(m.c * 1e4) / 1e4,
                      std::round(m.d * 1e4) / 1e4, rounded(m.e), rounded(m.f)};
        }
        if (s.opacity < 1) j["o"] = std::round(s.opacity * 1000) / 1000;
        if (s.fill.a > 0) j["bg"] = cssColor(s.fill);
        if (s.borderWidth > 0) {
            j["bw"] = rounded(s.borderWidth);
            j["bc"] = cssColor(s.borderColor);
        }
        if (s.cornerRadius > 0) j["cr"] = rounded(s.cornerRadius);
        if (!s.text.empty()) j["t"] = s.text;
        if (s.kind == "text") {
            j["fs"] = rounded(s.fontSize);
            j["tc"] = cssColor(s.textColor);
            j["al"] = alignmentName(s.alignment);
            j["ln"] = s.lines;
            if (s.bold) j["b"] = true;
        }
        if (s.kind == "switch") j["on"] = s.on;
        if (!s.enabled) j["dis"] = true;
        if (s.selected) j["sel"] = true;
        if (s.editing) j["ed"] = true;
        if (s.kind == "dots") {
            j["np"] = s.pages;
            j["p"] = s.page;
        }
        if (!s.source.empty()) j["src"] = s.source;
        shapes.push_back(std::move(j));
    }
    // editing is JSON null when no field is being edited.
    nlohmann::json editing = nullptr;
    if (drawing.editing) {
        const Editing& e = *drawing.editing;
        editing = {{"f", rectJson(e.frame)},
                   {"secure", e.secure},
                   {"text", e.text},
                   {"length", e.length},
                   {"placeholder", e.placeholder},
                   {"fs", rounded(e.fontSize)},
                   {"tc", cssColor(e.textColor)},
                   {"al", alignmentName(e.alignment)},
                   {"kb", keyboardName(e.keyboard)}};
    }
    return {{"shapes", std::move(shapes)}, {"editing", std::move(editing)}, {"title", sim::visible(drawing.title)}};
}

}  // namespace kit::web
