#pragma once
// Signers of payment strings.
#include <optional>
#include <string>

class DataSigner {
public:
    virtual ~DataSigner() = default;
    // The name of the signature algorithm ("RSA", "MD5").
    virtual std::string algorithmName() const = 0;
    // The signature text of `string`, or nullopt when it cannot be made.
    virtual std::optional<std::string> signString(const std::string& string) const = 0;
};
