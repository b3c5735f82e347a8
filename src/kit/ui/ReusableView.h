#pragma once
// Views that tables and grids hand out again: cells and section headers, kept in a pool by their
// reuse identifier while they are off screen.
#include "kit/ui/View.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kit::ui {

class ReusableView : public View {
public:
    using View::View;
    std::string reuseIdentifier;
    // Called when the view is taken from the pool to be filled again.
    virtual void prepareForReuse() {}
};

class ReusePool {
public:
    using Factory = std::function<std::shared_ptr<ReusableView>()>;

    void registerFactory(const std::string& identifier, Factory factory);
    bool isRegistered(const std::string& identifier) const { return factories_.contains(identifier); }
    // A view waiting under `identifier` (after its prepareForReuse), else a new one from the
    // registered factory (given the identifier), else null.
    std::shared_ptr<ReusableView> dequeue(const std::string& identifier);
    // Takes `view` out of its superview and keeps it for reuse (a view without an identifier is
    // dropped).
    void enqueue(const std::shared_ptr<ReusableView>& view);

private:
    std::map<std::string, Factory> factories_;
    std::map<std::string, std::vector<std::shared_ptr<ReusableView>>> waiting_;
};

}  // namespace kit::ui
