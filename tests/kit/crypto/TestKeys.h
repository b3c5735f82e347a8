#pragma once
// Keys the crypto tests make for themselves with OpenSSL when they run: no key is kept in the
// source tree. Each size is made once per test program.
#include <openssl/bio.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/pem.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testkeys {

struct KeyPair {
    std::shared_ptr<EVP_PKEY> key;
    std::string privatePem;   // PKCS#8, "BEGIN PRIVATE KEY", lines of 64
    std::string publicPem;    // SubjectPublicKeyInfo, "BEGIN PUBLIC KEY", lines of 64
    std::string privateBody;  // the Base64 body of privatePem, its line breaks kept
    std::string publicBody;
};

inline std::string bioText(BIO* bio) {
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    return std::string(data, static_cast<std::size_t>(length));
}

// The lines between the marker lines of a PEM text, each followed by its line break.
inline std::string pemBody(std::string_view pem) {
    const std::size_t start = pem.find('\n') + 1;
    const std::size_t end = pem.find("-----END");
    return std::string(pem.substr(start, end - start));
}

inline std::string privatePemOf(EVP_PKEY* key) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    if (!PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr))
        throw std::runtime_error("cannot write a private key");
    return bioText(bio.get());
}

inline std::string publicPemOf(EVP_PKEY* key) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    if (!PEM_write_bio_PUBKEY(bio.get(), key)) throw std::runtime_error("cannot write a public key");
    return bioText(bio.get());
}

inline KeyPair pairOf(EVP_PKEY* raw) {
    if (!raw) throw std::runtime_error("key generation failed");
    KeyPair pair;
    pair.key.reset(raw, EVP_PKEY_free);
    pair.privatePem = privatePemOf(raw);
    pair.publicPem = publicPemOf(raw);
    pair.privateBody = pemBody(pair.privatePem);
    pair.publicBody = pemBody(pair.publicPem);
    return pair;
}

// An RSA key of `bits` bits (public exponent 65537). Calls with one size and `which` give one key;
// another `which` gives another key of that size.
inline const KeyPair& rsaKey(int bits, int which = 0) {
    static std::map<std::pair<int, int>, KeyPair> made;
    auto it = made.find({bits, which});
    if (it == made.end())
        it = made.emplace(std::pair{bits, which}, pairOf(EVP_RSA_gen(static_cast<unsigned int>(bits)))).first;
    return it->second;
}

inline const KeyPair& ecKey() {
    static const KeyPair pair = pairOf(EVP_EC_gen("P-256"));
    return pair;
}

// `key`'s private key as encrypted PKCS#8 ("BEGIN ENCRYPTED PRIVATE KEY") with a pass phrase.
inline std::string encryptedPrivatePem(EVP_PKEY* key, const std::string& passPhrase) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    if (!PEM_write_bio_PKCS8PrivateKey(bio.get(), key, EVP_aes_128_cbc(), passPhrase.data(),
                                       static_cast<int>(passPhrase.size()), nullptr, nullptr))
        throw std::runtime_error("cannot write an encrypted key");
    return bioText(bio.get());
}

// `key` with its private exponent d changed (d + 2): it reads as an RSA key but fails the RSA
// consistency check. Its CRT values are kept, so a signer that skipped the check would still sign.
inline std::string inconsistentPrivatePem(EVP_PKEY* key) {
    const char* names[] = {OSSL_PKEY_PARAM_RSA_N,        OSSL_PKEY_PARAM_RSA_E,         OSSL_PKEY_PARAM_RSA_D,
                           OSSL_PKEY_PARAM_RSA_FACTOR1,  OSSL_PKEY_PARAM_RSA_FACTOR2,   OSSL_PKEY_PARAM_RSA_EXPONENT1,
                           OSSL_PKEY_PARAM_RSA_EXPONENT2, OSSL_PKEY_PARAM_RSA_COEFFICIENT1};
    std::unique_ptr<OSSL_PARAM_BLD, decltype(&OSSL_PARAM_BLD_free)> build(OSSL_PARAM_BLD_new(), OSSL_PARAM_BLD_free);
    std::vector<std::unique_ptr<BIGNUM, decltype(&BN_free)>> numbers;
    for (const char* name : names) {
        BIGNUM* value = nullptr;
        if (!EVP_PKEY_get_bn_param(key, name, &value)) throw std::runtime_error("cannot read a key part");
        numbers.emplace_back(value, BN_free);
        if (std::string_view(name) == OSSL_PKEY_PARAM_RSA_D) BN_add_word(value, 2);
        OSSL_PARAM_BLD_push_BN(build.get(), name, value);
    }
    std::unique_ptr<OSSL_PARAM, decltype(&OSSL_PARAM_free)> params(OSSL_PARAM_BLD_to_param(build.get()),
                                                                   OSSL_PARAM_free);
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(
        EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr), EVP_PKEY_CTX_free);
    EVP_PKEY* made = nullptr;
    if (!context || EVP_PKEY_fromdata_init(context.get()) <= 0 ||
        EVP_PKEY_fromdata(context.get(), &made, EVP_PKEY_KEYPAIR, params.get()) <= 0)
        throw std::runtime_error("cannot build a key");
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> changed(made, EVP_PKEY_free);
    return privatePemOf(changed.get());
}

// The lines of `text` split at "\n" (a final line break gives a last, empty line).
inline std::vector<std::string> lines(std::string_view text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find('\n', start)) != std::string_view::npos; start = at + 1)
        out.emplace_back(text.substr(start, at - start));
    out.emplace_back(text.substr(start));
    return out;
}

}  // namespace testkeys
