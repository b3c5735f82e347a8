#pragma once
// A placeholder signer for the MD5 sign type: it signs every text to the empty text.
#include "order/payment/DataSigner.h"

class MD5DataSigner : public DataSigner {
public:
    std::string algorithmName() const override { return "MD5"; }
    std::optional<std::string> signString(const std::string&) const override { return std::string(); }
};
