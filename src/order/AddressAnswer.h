#pragma once
// What an answer to an address request (save, set the default, delete) says. Every `status` 0 is a
// refusal, with the reason as a text `result` or without one; every other answer means the request
// was done.
#include "kit/foundation/Json.h"

#include <optional>
#include <string>

// What to tell of a refusal (the service's reason, else `failed`, which names the action that
// failed), or nothing when the request was done.
inline std::optional<std::string> addressRefusal(const kit::Json& answer, const std::string& failed) {
    if (!kit::equalsLiteral(kit::member(answer, "status"), "0")) return std::nullopt;
    const kit::Json& result = kit::member(answer, "result");
    if (result.is_string() && !result.get_ref<const std::string&>().empty()) return result.get<std::string>();
    return failed;
}
