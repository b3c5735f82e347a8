#pragma once
// PEM texts of the keys the signer and the verifier are given as bare Base64 bodies.
#include <cstddef>
#include <string>
#include <string_view>

namespace payment {

// `begin`, a line break, the characters of `body` without CR and LF with a line break between every
// `lineLength` of them, a line break and `end` (followed by one more when `breakAfterEnd`). A body
// that fills its last line exactly gets no empty line before `end`, which PEM readers refuse; an
// empty body leaves an empty line between the markers.
std::string pemText(std::string_view body, std::string_view begin, std::string_view end, std::size_t lineLength,
                    bool breakAfterEnd);

}  // namespace payment
