/*
 * Turns the service's address list answer into AddressModel values, copying each named member
 * unconverted into its field; listFromAnswer checks the status, then builds one model per entry of
 * result.list with fromAnswer.
 */
#include "common/AddressModel.h"

bool AddressModel::isDefault() const { return kit::equalsLiteral(isdefault, "1"); }

AddressModel AddressModel::fromAnswer(const kit::Json& entry) {
    using M = AddressModel;
    M m;
    // The service's "id" lands in aid; deleted is not among the copied members, so this leaves it
    // null.
    kit::copyMembers(m, entry,
                     {{&M::aid, "id"}, {&M::realname, "realname"}, {&M::mobile, "mobile"}, {&M::province, "province"},
                      {&M::city, "city"}, {&M::area, "area"}, {&M::address, "address"}, {&M::isdefault, "isdefault"}});
    return m;
}

std::optional<std::vector<AddressModel>> AddressModel::listFromAnswer(const kit::Json& answer) {
    // A status other than 1 gives no value at all, so a refused answer is never mistaken for an
    // empty list.
    if (kit::intValue(kit::member(answer, "status")) != 1) return std::nullopt;
    std::vector<AddressModel> addresses;
    if (const kit::Json& list = kit::member(kit::member(answer, "result"), "list"); list.is_array())
        for (const auto& entry : list) addresses.push_back(fromAnswer(entry));
    return addresses;
}
