#pragma once
// What the cart's requests share: the local cart row of a goods (the buy bars of the goods
// details), and whether the service took a cart change (adding a goods, a quantity, a deletion).
#include "kit/foundation/Json.h"

#include <functional>
#include <optional>
#include <string>

// Adds the goods' row to the local cart table (`insert` writes it) unless a row of goods id `cid`
// is already there. Returns the alert text: "添加成功", or "已经添加过了" when nothing was added.
std::string addCartRow(const kit::Json& cid, const std::function<void()>& insert);

// Why the service did not take a cart change, as the person is told; nothing when it took it.
// An answer that is not JSON (an HTML page: the client hands null) is no answer: "网络异常". A
// `status` that reads 0 is a refusal: its `result` when that is a text, else "网络异常". Any other
// answer means the change was taken.
std::optional<std::string> cartRefusal(const kit::Json& answer);
