#pragma once
// A picker: components (wheels) of rows, one row selected in each. Selecting from code tells no
// one; a person's pick tells the delegate.
#include "kit/ui/View.h"

#include <memory>
#include <string>
#include <vector>

namespace kit::ui {

class PickerView;

class PickerViewDataSource {
public:
    virtual ~PickerViewDataSource() = default;
    virtual int numberOfComponentsInPickerView(PickerView&) = 0;
    virtual int numberOfRowsInComponent(PickerView&, int component) = 0;
};

class PickerViewDelegate {
public:
    virtual ~PickerViewDelegate() = default;
    // A row shows its title, or, when that is empty, the view given here (its first label's text
    // is what the terminal shows). `reusing` is the view this row had before, if any.
    virtual std::string titleForRow(PickerView&, int /*row*/, int /*component*/) { return {}; }
    virtual std::shared_ptr<View> viewForRow(PickerView&, int /*row*/, int /*component*/,
                                             std::shared_ptr<View> /*reusing*/) {
        return nullptr;
    }
    virtual double rowHeightForComponent(PickerView&, int /*component*/) { return 32; }
    virtual void didSelectRow(PickerView&, int /*row*/, int /*component*/) {}
};

class PickerView : public View {
public:
    using View::View;

    void setDataSource(std::weak_ptr<PickerViewDataSource> dataSource);
    void setDelegate(std::weak_ptr<PickerViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<PickerViewDelegate> delegate() const { return delegate_.lock(); }

    int numberOfComponents();
    int numberOfRowsInComponent(int component);
    // Reads the counts again; a selection past the end moves to the last row.
    void reloadAllComponents();
    void reloadComponent(int component);
    void selectRow(int row, int component, bool animated = false);
    int selectedRowInComponent(int component);
    // What row `row` of `component` shows (its title, else its view's label).
    std::string textForRow(int row, int component);

    // A person turning `component` to `row`: selects it and tells the delegate. False when there
    // is no such row.
    bool userSelectRow(int row, int component);

private:
    void ensureLoaded();
    std::weak_ptr<PickerViewDataSource> dataSource_;
    std::weak_ptr<PickerViewDelegate> delegate_;
    std::vector<int> counts_;
    std::vector<int> selected_;
    bool loaded_ = false;
    std::vector<std::vector<std::shared_ptr<View>>> rowViews_;
};

}  // namespace kit::ui
