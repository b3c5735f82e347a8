#include "store/CommodityModel.h"

#include <array>
#include <string_view>
#include <utility>

namespace {

using Field = kit::Json CommodityModel::*;

// The answer's keys and the fields they fill.
constexpr std::array<std::pair<std::string_view, Field>, 6> kAnswerFields{{
    {"id", &CommodityModel::cid},
    {"img", &CommodityModel::img},
    {"goodid", &CommodityModel::goodid},
    {"name", &CommodityModel::name},
    {"priceold", &CommodityModel::priceold},
    {"pricenow", &CommodityModel::pricenow},
}};

// The position in kAnswerFields of an answer key; -1 for a key the record does not take.
int fieldIndex(std::string_view key) {
    for (std::size_t i = 0; i < kAnswerFields.size(); ++i) {
        if (kAnswerFields[i].first == key) return static_cast<int>(i);
    }
    return -1;
}

// The entry's value of each field, in one pass over its members (a page holds thousands); null
// pointers for the fields it lacks.
std::array<const kit::Json*, 6> valuesOf(const kit::Json& entry) {
    std::array<const kit::Json*, 6> values{};
    if (!entry.is_object()) return values;
    for (const auto& [key, value] : entry.get_ref<const kit::Json::object_t&>()) {
        if (const int i = fieldIndex(key); i >= 0) values[static_cast<std::size_t>(i)] = &value;
    }
    return values;
}

// Makes `m` the record of a goods entry, whatever it held before: a text goes into the room of
// the text it replaces, so a tile refilled from a like page allocates nothing.
void refill(CommodityModel& m, const kit::Json& entry) {
    const auto values = valuesOf(entry);
    for (std::size_t i = 0; i < kAnswerFields.size(); ++i) {
        kit::Json& field = m.*kAnswerFields[i].second;
        if (!values[i]) {
            field = nullptr;
        } else if (field.is_string() && values[i]->is_string()) {
            field.get_ref<std::string&>() = values[i]->get_ref<const std::string&>();
        } else {
            field = *values[i];
        }
    }
    m.dog = nullptr;
}

}  // namespace

CommodityModel CommodityModel::fromGoods(const kit::Json& entry) {
    CommodityModel m;
    refill(m, entry);
    return m;
}

void CommodityModel::replaceTiles(std::vector<CommodityModel>& tiles, const kit::Json& entries) {
    tiles.reserve(entries.size());
    std::size_t count = 0;
    for (const auto& entry : entries) {
        if (count < tiles.size()) {
            refill(tiles[count], entry);
        } else {
            refill(tiles.emplace_back(), entry);
        }
        ++count;
    }
    tiles.erase(tiles.begin() + static_cast<std::ptrdiff_t>(count), tiles.end());
}
