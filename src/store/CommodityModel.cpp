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

// Fills a fresh record from a goods entry in one pass over its members (a page holds thousands).
void fill(CommodityModel& m, const kit::Json& entry) {
    if (!entry.is_object()) return;
    for (const auto& [key, value] : entry.get_ref<const kit::Json::object_t&>()) {
        if (auto field = fieldOf(key)) m.*field = value;
    }
}

}  // namespace

CommodityModel CommodityModel::fromGoods(const kit::Json& entry) {
    CommodityModel m;
    fill(m, entry);
    return m;
}

void CommodityModel::replaceTiles(std::vector<CommodityModel>& tiles, const kit::Json& entries) {
    tiles.clear();
    tiles.reserve(entries.size());
    for (const auto& entry : entries) fill(tiles.emplace_back(), entry);
}
