#pragma once
// In-process notifications with user information. Observers are removed by their token; an
// observer whose owner is gone should remove itself in its destructor (Observation does it).
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

namespace kit {

struct Notification {
    std::string name;
    nlohmann::json userInfo;  // an object, or null when none was given
};

class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;
    static NotificationCenter& defaultCenter();

    // Registers a handler; it stays until the returned token is destroyed or reset.
    [[nodiscard]] std::shared_ptr<void> addObserver(const std::string& name, Handler handler);
    // Calls every observer of `name`, synchronously, in the order they were added.
    void post(const std::string& name, nlohmann::json userInfo = nullptr);
    std::size_t observerCount(const std::string& name) const;
};

}  // namespace kit
