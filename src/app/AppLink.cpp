/*
 * Thin wrappers that hand link parsing and percent-decoding to the kit URL functions.
 */
#include "app/AppLink.h"

#include "kit/foundation/Url.h"

AppLink AppLink::parse(std::string_view link) {
    kit::Url url = kit::Url::parse(link);
    return {std::move(url.scheme), std::move(url.host), std::move(url.path), std::move(url.query)};
}

std::string percentDecode(std::string_view text) { return kit::percentDecode(text); }
