#include "common/AddressModel.h"

bool AddressModel::isDefault() const { return kit::equalsLiteral(isdefault, "1"); }

AddressModel AddressModel::fromAnswer(const kit::Json& entry) {
    AddressModel m;
    m.aid = kit::member(entry, "id");
    m.realname = kit::member(entry, "realname");
    m.mobile = kit::member(entry, "mobile");
    m.province = kit::member(entry, "province");
    m.city = kit::member(entry, "city");
    m.area = kit::member(entry, "area");
    m.address = kit::member(entry, "address");
    m.isdefault = kit::member(entry, "isdefault");
    return m;
}

std::optional<std::vector<AddressModel>> AddressModel::listFromAnswer(const kit::Json& answer) {
    if (kit::intValue(kit::member(answer, "status")) != 1) return std::nullopt;
    std::vector<AddressModel> addresses;
    if (const kit::Json& list = kit::member(kit::member(answer, "result"), "list"); list.is_array())
        for (const auto& entry : list) addresses.push_back(fromAnswer(entry));
    return addresses;
}
