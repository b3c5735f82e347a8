/*
 * Counts come from the data source lazily: the first query, or the first one after setDataSource,
 * runs reloadAllComponents. That sizes the per-component counts, selections and cached row views,
 * then reloads each component. A row shows the delegate's title, else text found in the delegate's
 * row view, which is cached per row and passed back for reuse. Selecting from code changes only
 * the stored row; userSelectRow also calls didSelectRow.
 */
#include "kit/ui/PickerView.h"

#include "kit/ui/Label.h"

#include <algorithm>

namespace kit::ui {
namespace {

// Depth-first: a label gives its own text; any other view gives the first non-empty text among its
// descendants, so empty labels are passed over.
std::string firstLabelText(const View& view) {
    if (auto label = dynamic_cast<const Label*>(&view)) return label->text;
    for (auto& child : view.subviews()) {
        if (auto text = firstLabelText(*child); !text.empty()) return text;
    }
    return {};
}

}  // namespace

void PickerView::setDataSource(std::weak_ptr<PickerViewDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    loaded_ = false;
}

void PickerView::ensureLoaded() {
    if (!loaded_) reloadAllComponents();
}

void PickerView::reloadAllComponents() {
    loaded_ = true;
    auto ds = dataSource_.lock();
    const int components = ds ? std::max(0, ds->numberOfComponentsInPickerView(*this)) : 0;
    // counts_ is zeroed but selected_ is only resized, so existing selections survive a reload and
    // are clamped per component.
    counts_.assign(components, 0);
    selected_.resize(components, 0);
    rowViews_.resize(components);
    for (int c = 0; c < components; ++c) reloadComponent(c);
}

void PickerView::reloadComponent(int component) {
    // reloadAllComponents sets loaded_ before calling here, so this does not recurse.
    ensureLoaded();
    if (component < 0 || component >= static_cast<int>(counts_.size())) return;
    auto ds = dataSource_.lock();
    counts_[component] = ds ? std::max(0, ds->numberOfRowsInComponent(*this, component)) : 0;
    // Clamps to the last row: a selection of 5 with 3 rows becomes 2; an empty component keeps 0.
    selected_[component] = std::clamp(selected_[component], 0, std::max(0, counts_[component] - 1));
    rowViews_[component].resize(counts_[component]);
}

int PickerView::numberOfComponents() {
    ensureLoaded();
    return static_cast<int>(counts_.size());
}

int PickerView::numberOfRowsInComponent(int component) {
    return component >= 0 && component < numberOfComponents() ? counts_[component] : 0;
}

void PickerView::selectRow(int row, int component, bool) {
    if (row >= 0 && row < numberOfRowsInComponent(component)) selected_[component] = row;
}

int PickerView::selectedRowInComponent(int component) {
    return component >= 0 && component < numberOfComponents() ? selected_[component] : -1;
}

std::string PickerView::textForRow(int row, int component) {
    if (row < 0 || row >= numberOfRowsInComponent(component)) return {};
    auto d = delegate();
    if (!d) return {};
    if (auto title = d->titleForRow(*this, row, component); !title.empty()) return title;
    auto& slot = rowViews_[component][row];
    slot = d->viewForRow(*this, row, component, slot);
    return slot ? firstLabelText(*slot) : std::string();
}

bool PickerView::userSelectRow(int row, int component) {
    if (row < 0 || row >= numberOfRowsInComponent(component)) return false;
    auto keep = shared_from_this();
    selected_[component] = row;
    if (auto d = delegate()) d->didSelectRow(*this, row, component);
    return true;
}

}  // namespace kit::ui
