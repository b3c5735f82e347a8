#pragma once
// Image addresses as the goods records keep them: texts, "" where the answer had none.
#include "kit/foundation/Json.h"

#include <string>
#include <vector>

namespace store {

// The text form of each element of an answer's array of addresses; empty when it is not an array.
inline std::vector<std::string> imageAddresses(const kit::Json& array) {
    std::vector<std::string> out;
    if (array.is_array())
        for (const auto& v : array) out.push_back(kit::textOf(v));
    return out;
}

}  // namespace store
