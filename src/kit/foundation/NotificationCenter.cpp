#include "kit/foundation/NotificationCenter.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

namespace kit {

namespace {

struct Observer {
    std::uint64_t id = 0;
    std::string name;
    // Shared so that a handler being called stays alive if it removes itself meanwhile.
    std::shared_ptr<const NotificationCenter::Handler> handler;
    std::atomic<bool> active{true};
};

}  // namespace

struct NotificationCenter::State {
    mutable std::mutex mutex;
    std::uint64_t nextId = 1;
    std::map<std::string, std::vector<std::shared_ptr<Observer>>, std::less<>> observers;

    void remove(const std::shared_ptr<Observer>& observer) {
        observer->active = false;
        std::lock_guard lock(mutex);
        auto it = observers.find(observer->name);
        if (it == observers.end()) return;
        std::erase(it->second, observer);
        if (it->second.empty()) observers.erase(it);
    }
};

NotificationCenter& NotificationCenter::defaultCenter() {
    // Never destroyed: observers held by other static objects may be removed during exit.
    static NotificationCenter* center = new NotificationCenter();
    return *center;
}

NotificationCenter::NotificationCenter() : state_(std::make_shared<State>()) {}
NotificationCenter::~NotificationCenter() = default;

std::shared_ptr<void> NotificationCenter::addObserver(const std::string& name, Handler handler) {
    auto observer = std::make_shared<Observer>();
    observer->name = name;
    observer->handler = std::make_shared<const Handler>(std::move(handler));
    {
        std::lock_guard lock(state_->mutex);
        observer->id = state_->nextId++;
        state_->observers[name].push_back(observer);
    }
    // The token: destroying it (its last copy) removes the observer, if the center still exists.
    std::weak_ptr<State> weakState = state_;
    auto* tag = new int(0);  // a distinct non-null pointer for the token to hold
    return std::shared_ptr<void>(tag, [weakState, observer](int* p) {
        delete p;
        observer->active = false;
        if (auto state = weakState.lock()) state->remove(observer);
    });
}

void NotificationCenter::post(const std::string& name, nlohmann::json userInfo) {
    std::vector<std::shared_ptr<Observer>> snapshot;
    {
        std::lock_guard lock(state_->mutex);
        auto it = state_->observers.find(name);
        if (it == state_->observers.end()) return;
        snapshot = it->second;
    }
    const Notification notification{name, std::move(userInfo)};
    for (const auto& observer : snapshot) {
        if (!observer->active) continue;  // removed by an earlier handler of this post
        auto handler = observer->handler;
        if (handler && *handler) (*handler)(notification);
    }
}

std::size_t NotificationCenter::observerCount(const std::string& name) const {
    std::lock_guard lock(state_->mutex);
    auto it = state_->observers.find(name);
    return it == state_->observers.end() ? 0 : it->second.size();
}

}  // namespace kit
