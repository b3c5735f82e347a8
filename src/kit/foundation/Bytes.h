#pragma once
// A run of bytes: data values of the user defaults, keyed archives, file contents.
#include <cstdint>
#include <vector>

namespace kit {

using Bytes = std::vector<std::uint8_t>;

}  // namespace kit
