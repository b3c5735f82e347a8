#include "store/CommodityModel.h"

#include <string_view>

namespace {

// The record's field of an answer key; null for a key the record does not take.
kit::Json CommodityModel::* fieldOf(std::string_view key) {
    using M = CommodityModel;
    if (key == "id") return &M::cid;
    if (key == "img") return &M::img;
    if (key == "goodid") return &M::goodid;
    if (key == "name") return &M::name;
    if (key == "priceold") return &M::priceold;
    if (key == "pricenow") return &M::pricenow;
    return nullptr;
}

}  // namespace

CommodityModel CommodityModel::fromGoods(const kit::Json& entry) {
    CommodityModel m;
    if (!entry.is_object()) return m;
    // One pass over the entry's members: a page holds thousands of goods.
    for (const auto& [key, value] : entry.get_ref<const kit::Json::object_t&>()) {
        if (auto field = fieldOf(key)) m.*field = value;
    }
    return m;
}

std::vector<CommodityModel> CommodityModel::tilesOf(const kit::Json& entries) {
    std::vector<CommodityModel> tiles;
    tiles.reserve(entries.size());
    for (const auto& entry : entries) tiles.push_back(fromGoods(entry));
    return tiles;
}
