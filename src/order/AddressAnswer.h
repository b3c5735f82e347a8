#pragma once
// What an answer to an address request (save, set the default, delete) says. The service refuses
// with `status` 0 and the reason as a text `result`; every other answer means the request was done.
#include "kit/foundation/Json.h"

#include <optional>
#include <string>

// The reason of a refusal, or nothing when the request was done.
inline std::optional<std::string> addressRefusal(const kit::Json& answer) {
    const kit::Json& result = kit::member(answer, "result");
    if (!kit::equalsLiteral(kit::member(answer, "status"), "0") || !result.is_string()) return std::nullopt;
    return result.get<std::string>();
}
