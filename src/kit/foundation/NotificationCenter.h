#pragma once
// In-process notifications with user information. Observers are removed by their token; an
// observer whose owner is gone should remove itself in its destructor: keep the token (an
// Observation) as a member of the owner, and destroying the owner removes the observer.
//
// A handler may capture `this` of the object that keeps its token as a member: the token is
// destroyed with the object, which removes the handler first. (Capturing a shared_ptr to that
// object instead makes a cycle that keeps both alive.)
//
// Posting is synchronous, on the posting thread, in the order observers were added. While a post is
// under way an observer may remove itself or any other observer (a removed observer is not called
// afterwards, even by that post) or add observers (called from the next post on). Handlers run
// without any lock held, so they may post again. The center's state outlives tokens and tokens
// outlive the center safely.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace kit {

struct Notification {
    std::string name;
    nlohmann::json userInfo;  // an object, or null when none was given
};

// The token of an observer: the observer stays registered while the token (or a copy) lives.
using Observation = std::shared_ptr<void>;

class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;
    static NotificationCenter& defaultCenter();

    // A separate center (tests); the application uses defaultCenter().
    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // Registers a handler; it stays until the returned token is destroyed or reset.
    [[nodiscard]] std::shared_ptr<void> addObserver(const std::string& name, Handler handler);
    // Calls every observer of `name`, synchronously, in the order they were added.
    void post(const std::string& name, nlohmann::json userInfo = nullptr);
    std::size_t observerCount(const std::string& name) const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace kit
