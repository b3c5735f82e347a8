/*
 * Keeps off-screen views in a pool per reuse identifier. Dequeue prefers the most recently
 * enqueued view, prepared for reuse, and otherwise asks the identifier's factory. It stamps a new
 * view with that identifier so that a later enqueue files it under the same key.
 */
#include "kit/ui/ReusableView.h"

namespace kit::ui {

void ReusePool::registerFactory(const std::string& identifier, Factory factory) {
    factories_[identifier] = std::move(factory);
}

std::shared_ptr<ReusableView> ReusePool::dequeue(const std::string& identifier) {
    if (auto& waiting = waiting_[identifier]; !waiting.empty()) {
        auto view = std::move(waiting.back());
        waiting.pop_back();
        view->prepareForReuse();
        return view;
    }
    auto it = factories_.find(identifier);
    if (it == factories_.end()) return nullptr;
    auto view = it->second();
    if (view) view->reuseIdentifier = identifier;
    return view;
}

void ReusePool::enqueue(const std::shared_ptr<ReusableView>& view) {
    view->removeFromSuperview();
    if (!view->reuseIdentifier.empty()) waiting_[view->reuseIdentifier].push_back(view);
}

}  // namespace kit::ui
