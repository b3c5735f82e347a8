#pragma once
// A decimal number read exactly as it is written: its sign, its significant digits and where the
// point stands among them. Every amount from the service is read through it (Cents, and the
// wallet's exact amounts), so that one value means the same number on every screen.
#include "kit/foundation/Json.h"

#include <optional>
#include <string>
#include <string_view>

struct DecimalNumber {
    bool negative = false;
    // The significant digits: no leading and no trailing zeros; none for zero, which has no sign.
    std::string digits;
    // How many of the digits stand before the point. Past their count, zeros follow them ("12e3":
    // "12", 5); below 0, that many zeros stand between the point and them ("0.005": "5", -2).
    long long point = 0;

    enum class Exponent { read, ignored };
    // A text's leading number, after white space and a sign: decimal digits with an optional point
    // ("12.5", "7.", ".5"), then, where exponents are read, an exponent ("1.5e2", "2E-3"; "1e" and
    // "1e+" end before the e). The rest of the text is ignored ("12.5元"). Nothing where no number
    // starts ("", "abc", "inf", "nan", "e5", ".e1", "--5"). An exponent beyond a thousand million
    // either way counts as one of a thousand million: no amount lies near that far, and no exponent
    // makes a long number.
    static std::optional<DecimalNumber> leading(std::string_view text, Exponent exponent = Exponent::read);
    // A service value: a text as above (exponent read), an integer exactly, a real by the shortest
    // decimal that reads back as it (300.9, 1e+20). Nothing for anything else: null, a boolean, an
    // array, an object, a real that is not finite.
    static std::optional<DecimalNumber> of(const kit::Json& value);

    bool isZero() const { return digits.empty(); }
    bool operator==(const DecimalNumber&) const = default;
};
