#pragma once
// The pull-down refresh header and the load-more footer of a scroll view (a table or a grid).
// Each carries one action. Starting one shows it refreshing and runs the action as a task on the
// main run loop (as the real controls do, after their short slide-in); the screen ends it when its
// load is done. The scroll view owns its header and footer: an action that needs the screen
// should capture it weakly.
//
//   table->setRefreshHeader(std::make_shared<RefreshHeader>([weak] { if (auto s = weak.lock()) s->load(); }));
//   table->refreshHeader()->beginRefreshing();
#include <functional>

namespace kit::ui {

class ScrollView;

class RefreshHeader {
public:
    explicit RefreshHeader(std::function<void()> action) : action_(std::move(action)) {}

    // Starts refreshing (unless it already is) and queues the action.
    void beginRefreshing();
    void endRefreshing() { refreshing_ = false; }
    bool isRefreshing() const { return refreshing_; }
    ScrollView* scrollView() const { return scrollView_; }

private:
    friend class ScrollView;
    std::function<void()> action_;
    bool refreshing_ = false;
    ScrollView* scrollView_ = nullptr;
};

class RefreshFooter {
public:
    explicit RefreshFooter(std::function<void()> action) : action_(std::move(action)) {}

    bool hidden = false;

    // Starts loading and queues the action, unless it is loading, hidden or has no more data.
    // A drag to the end of the list does this.
    void beginRefreshing();
    void endRefreshing() { refreshing_ = false; }
    bool isRefreshing() const { return refreshing_; }
    // Ends loading and shows that everything is loaded: the footer no longer starts.
    void endRefreshingWithNoMoreData() {
        refreshing_ = false;
        noMoreData_ = true;
    }
    void resetNoMoreData() { noMoreData_ = false; }
    bool hasNoMoreData() const { return noMoreData_; }
    ScrollView* scrollView() const { return scrollView_; }

private:
    friend class ScrollView;
    std::function<void()> action_;
    bool refreshing_ = false;
    bool noMoreData_ = false;
    ScrollView* scrollView_ = nullptr;
};

}  // namespace kit::ui
