// The shared order records: the order previews (adoption and fruit), their delivery options, the
// address list; and the amounts the order pages compute from them.
#include "FuzzSupport.h"
#include "common/AddressModel.h"
#include "common/DeductcreditOrder.h"
#include "common/DispatchlistModel.h"
#include "common/Cents.h"

#include <cstdlib>

namespace {

// Checks one amount field: the lenient Cents::of and the strict Cents::exactly must agree, and a
// strict read must stay within Cents::kLimit. Any mismatch aborts, so the fuzzer reports it as a
// crash.
void readAmount(const kit::Json& value) {
    const Cents cents = Cents::of(value);
    fuzz::keep(cents.fixed2());
    fuzz::keep(cents.plain());
    fuzz::keep((cents * 10).fixed2());
    // Reads a "price" member even when the value is a scalar, so member reads on non-objects get
    // exercised too.
    fuzz::keep((cents - Cents::of(kit::member(value, "price"))).plain());
    // An amount read is one cents hold, and of() reads it, or 0 where there is none.
    const auto exactly = Cents::exactly(value);
    if (exactly && std::llabs(exactly->value()) > Cents::kLimit) std::abort();
    // When exactly reads nothing, of must give the default Cents(), so a refused text and a
    // missing value look the same.
    if (cents != exactly.value_or(Cents())) std::abort();
    if (exactly) fuzz::keep(exactly->fixed2());
    if (const auto fee = deliveryFee(value)) fuzz::keep(fee->plain());
}

// Every listed field gets the plain value reads. Only the money fields, and each delivery option's
// price, also pass through readAmount's checks.
void readOrder(const DeductcreditOrder& o) {
    using O = DeductcreditOrder;
    fuzz::readFields(o, {&O::deductcredit, &O::deductcredit6, &O::deductcredit2, &O::deductcredit11, &O::totalprice,
                         &O::weight, &O::addressid, &O::dispatchname, &O::price, &O::dispathchid, &O::realprice,
                         &O::goods_price, &O::fromcart, &O::dispatchlistid, &O::dispatchlistprice,
                         &O::dispatchlistname});
    // Weight, ids, names and fromcart are left out here, since they are not amounts.
    for (auto amount : {&O::deductcredit, &O::deductcredit6, &O::deductcredit2, &O::deductcredit11, &O::totalprice,
                        &O::price, &O::realprice, &O::goods_price})
        readAmount(o.*amount);
    for (const auto& option : o.listArr) {
        fuzz::readFields(option, {&DispatchlistModel::dispatchlistid, &DispatchlistModel::dispatchlistprice,
                                  &DispatchlistModel::dispatchlistname});
        readAmount(option.dispatchlistprice);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const kit::Json answer = kit::parseJson(fuzz::text(data, size));
    // Up to 256 nodes, each tried as both previews, a delivery answer and addresses. The preview
    // readers return a record whatever the node holds, so its fields are read even when the node
    // is unrelated.
    fuzz::forEachNode(answer, [](const kit::Json& node) {
        readOrder(DeductcreditOrder::fromAdoptionPreview(node));
        readOrder(DeductcreditOrder::fromFruitPreview(node));
        fuzz::readFields(DispatchlistModel::fromAnswer(node), {&DispatchlistModel::dispatchlistprice});
        if (auto addresses = AddressModel::listFromAnswer(node)) {
            for (const auto& a : *addresses) {
                fuzz::keep(a.isDefault());
                fuzz::readFields(a, {&AddressModel::aid, &AddressModel::realname, &AddressModel::mobile,
                                     &AddressModel::province, &AddressModel::city, &AddressModel::area,
                                     &AddressModel::address});
            }
        }
        fuzz::keep(AddressModel::fromAnswer(node).isDefault());
    });
    return 0;
}
