#pragma once
// One delivery address of the user.
//
// Value fields hold what the service sent, unconverted: a text or a number as the answer had it
// (null when the field was never set). Read them with kit::textOf, kit::intValue or
// kit::equalsLiteral.
#include "kit/foundation/Json.h"

#include <optional>
#include <vector>

struct AddressModel {
    kit::Json aid;        // "id"
    kit::Json realname;
    kit::Json mobile;
    kit::Json province;
    kit::Json city;
    kit::Json area;       // the district
    kit::Json address;    // the street
    kit::Json isdefault;  // "1" for the default address
    kit::Json deleted;    // nothing sets or reads it

    // Whether this is the user's default address: `isdefault` is "1" (any other value, or none, is not).
    bool isDefault() const;

    // One entry of the `list` of an address list answer's `result`.
    static AddressModel fromAnswer(const kit::Json& entry);
    // The addresses of a whole address list answer, in order, when its `status` is 1 (an empty
    // list when `result`.list is not an array); no value for any other status, so that the caller
    // keeps what it had.
    static std::optional<std::vector<AddressModel>> listFromAnswer(const kit::Json& answer);
};
