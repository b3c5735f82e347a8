#pragma once
// What the buy bars of the goods details share: the local cart row of a goods, and the service's
// refusal of an add request.
#include "kit/foundation/Json.h"

#include <functional>
#include <optional>
#include <string>

// Adds the goods' row to the local cart table (`insert` writes it) unless a row of goods id `cid`
// is already there. Returns the alert text: "添加成功", or "已经添加过了" when nothing was added.
std::string addCartRow(const kit::Json& cid, const std::function<void()>& insert);

// The service's refusal: an answer whose `status` reads 0 and whose `result` is a text; that text.
std::optional<std::string> serviceRefusal(const kit::Json& answer);
