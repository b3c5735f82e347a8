// The readers of amounts: a service value (a text or a number) through Cents and through the
// wallet's exact amounts, which must mean the same number; and a typed text through the wallet's
// reader. The input is read as one text, and, inside brackets, as a list of JSON values.
#include "FuzzSupport.h"
#include "centre/ExactAmount.h"
#include "common/Cents.h"

#include <cstdlib>
#include <string>

namespace {

// |amount| is below its cents + half a cent (written out: "12.50" + "5").
bool belowHalfACentAbove(const ExactAmount& magnitude, std::int64_t cents) {
    return magnitude < ExactAmount::leading(Cents(cents).fixed2() + "5");
}

void readServiceValue(const kit::Json& value) {
    const auto cents = Cents::exactly(value);
    const auto wallet = ExactAmount::exactly(value);
    // Both read an amount, or neither does.
    if (cents.has_value() != wallet.has_value()) std::abort();
    if (!wallet) return;
    fuzz::keep(cents->fixed2());
    fuzz::keep(wallet->whole().isZero());
    // Cents are the wallet's number rounded half away from zero: its sign, and its magnitude within
    // half a cent.
    const std::int64_t c = cents->value();
    const int sign = wallet->isPositive() ? 1 : wallet->isZero() ? 0 : -1;
    if (c != 0 && (c > 0 ? 1 : -1) != sign) std::abort();
    const ExactAmount magnitude = sign < 0 ? *wallet * ExactAmount::leading("-1") : *wallet;
    const std::int64_t m = c < 0 ? -c : c;
    if (!belowHalfACentAbove(magnitude, m)) std::abort();
    if (m > 0 && belowHalfACentAbove(magnitude, m - 1)) std::abort();
    // Products and comparisons of what was read stay short.
    fuzz::keep(*wallet * ExactAmount::leading("3") < ExactAmount::leading("300.9"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(fuzz::text(data, size));
    const ExactAmount typed = ExactAmount::leading(text);
    fuzz::keep(typed.whole() > ExactAmount::leading("150"));
    fuzz::keep(ExactAmount::isDigits(text));
    readServiceValue(kit::Json(text));
    const kit::Json values = kit::parseJson("[" + text + "]");
    if (values.is_array())
        for (const auto& value : values) readServiceValue(value);
    return 0;
}
