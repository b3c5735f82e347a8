#pragma once
// Verifiers of signed payment strings.
#include <string>

class DataVerifier {
public:
    virtual ~DataVerifier() = default;
    // The name of the signature algorithm ("RSA").
    virtual std::string algorithmName() const = 0;
    // Whether `sign` is a valid signature of `string`.
    virtual bool verifyString(const std::string& string, const std::string& sign) const = 0;
};
