/*
 * Signs and verifies SHA-1 digests with RSA PKCS#1 v1.5 on OpenSSL's EVP interfaces. A PEM text is
 * read through a memory BIO into an EVP_PKEY, which is kept only if it is RSA. sha1Context then
 * sets up a context with PKCS#1 padding and SHA-1 as the signature digest, and the caller passes
 * it the 20-byte digest computed beforehand. RsaSigningKey reads and checks its key once;
 * rsa_sha1_sign_with_key builds a new one on every call.
 */
#include "kit/crypto/Rsa.h"

#include "kit/crypto/Base64.h"
#include "kit/crypto/Digest.h"
#include "kit/foundation/Files.h"
#include "kit/foundation/Log.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <climits>
#include <memory>

namespace kit::crypto {
namespace {

// Deleters for unique_ptr, so the BIO, the key and the context are freed on every early return.
struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextFree {
    void operator()(EVP_PKEY_CTX* context) const { EVP_PKEY_CTX_free(context); }
};
using BioPtr = std::unique_ptr<BIO, BioFree>;
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;
using ContextPtr = std::unique_ptr<EVP_PKEY_CTX, ContextFree>;

// Leaves OpenSSL's per-thread error queue empty whichever way a routine ends, so a failure here
// never shows up in an unrelated OpenSSL caller on the same thread (the HTTP client's TLS).
struct ErrorQueueGuard {
    ~ErrorQueueGuard() { ERR_clear_error(); }
};

// The empty pass phrase: an encrypted key is tried with it instead of asking on the terminal.
int emptyPassPhrase(char*, int, int, void*) { return 0; }

BioPtr memoryBio(std::string_view text) {
    // BIO_new_mem_buf takes an int length, so a longer text is refused rather than cut short.
    if (text.size() > static_cast<std::size_t>(INT_MAX)) return nullptr;
    return BioPtr(BIO_new_mem_buf(text.data(), static_cast<int>(text.size())));
}

KeyPtr readRsaPrivateKey(std::string_view pem) {
    BioPtr bio = memoryBio(pem);
    if (!bio) return nullptr;
    KeyPtr key(PEM_read_bio_PrivateKey(bio.get(), nullptr, emptyPassPhrase, nullptr));
    // A key of another type that reads fine is dropped here, so callers treat it like one that
    // could not be read.
    if (key && !EVP_PKEY_is_a(key.get(), "RSA")) key.reset();
    return key;
}

KeyPtr readRsaPublicKey(std::string_view pem) {
    BioPtr bio = memoryBio(pem);
    if (!bio) return nullptr;
    KeyPtr key(PEM_read_bio_PUBKEY(bio.get(), nullptr, emptyPassPhrase, nullptr));
    if (key && !EVP_PKEY_is_a(key.get(), "RSA")) key.reset();
    return key;
}

// A context for one PKCS#1 v1.5 operation over a SHA-1 digest, after `init` has run on it.
ContextPtr sha1Context(EVP_PKEY* key, int (*init)(EVP_PKEY_CTX*)) {
    // Padding and digest are set only after `init` (EVP_PKEY_sign_init or EVP_PKEY_verify_init)
    // has run; if any step reports 0 or less, no context is returned.
    ContextPtr context(EVP_PKEY_CTX_new_from_pkey(nullptr, key, nullptr));
    if (!context || init(context.get()) <= 0 ||
        EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) <= 0 ||
        EVP_PKEY_CTX_set_signature_md(context.get(), EVP_sha1()) <= 0)
        return nullptr;
    return context;
}

Bytes sha1Of(const unsigned char* message, std::size_t length) {
    // A null message hashes as empty whatever `length` says, so the view never pairs a null
    // pointer with a nonzero size.
    return sha1(std::string_view(reinterpret_cast<const char*>(message), message ? length : 0));
}

}  // namespace

RsaSigningKey::RsaSigningKey(std::string_view privateKeyPem) {
    ErrorQueueGuard clearErrors;
    KeyPtr key = readRsaPrivateKey(privateKeyPem);
    if (!key) return;
    // From here on a failed check leaves FailedCheck rather than Unreadable, which lets readable()
    // and usable() tell the two cases apart.
    state_ = State::FailedCheck;
    ContextPtr check(EVP_PKEY_CTX_new_from_pkey(nullptr, key.get(), nullptr));
    if (!check || EVP_PKEY_check(check.get()) != 1) return;
    state_ = State::Usable;
    // Ownership moves to a shared_ptr<void> with its own deleter, so copies share one EVP_PKEY.
    // key_ is set only on this path.
    key_ = std::shared_ptr<void>(key.release(), [](void* k) { EVP_PKEY_free(static_cast<EVP_PKEY*>(k)); });
}

int RsaSigningKey::sign(const unsigned char* message, std::size_t length, Bytes& signature) const {
    ErrorQueueGuard clearErrors;
    // Cleared first, so every return of 0 leaves the signature empty.
    signature.clear();
    // Only an unreadable key logs; a key that failed the check returns 0 without logging.
    if (state_ == State::Unreadable) {
        kit::log("rsa_private read error : private key is NULL");
        return 0;
    }
    if (state_ != State::Usable) return 0;
    auto* key = static_cast<EVP_PKEY*>(key_.get());
    const Bytes digest = sha1Of(message, length);
    ContextPtr context = sha1Context(key, EVP_PKEY_sign_init);
    if (!context) return 0;
    const int size = EVP_PKEY_get_size(key);
    if (size <= 0) return 0;
    // The buffer gets the key's largest signature size (256 for 2048 bits). `written` goes in as
    // that capacity and comes back as the actual length, and the buffer is trimmed to it.
    Bytes out(static_cast<std::size_t>(size));
    std::size_t written = out.size();
    if (EVP_PKEY_sign(context.get(), out.data(), &written, digest.data(), digest.size()) != 1) return 0;
    out.resize(written);
    // The output is replaced only after signing has succeeded.
    signature = std::move(out);
    return 1;
}

int rsa_sha1_sign_with_key(const unsigned char* message, std::size_t length, Bytes& signature,
                           std::string_view privateKeyPem) {
    // The key is parsed and checked again on every call; a kept RsaSigningKey avoids that cost.
    return RsaSigningKey(privateKeyPem).sign(message, length, signature);
}

int rsa_sha1_verify_with_key(const unsigned char* message, std::size_t length,
                             const unsigned char* signature, std::size_t signatureLength,
                             std::string_view publicKeyPem) {
    ErrorQueueGuard clearErrors;
    // A null or empty signature is turned down before the key is parsed.
    if (!signature || signatureLength == 0) return 0;
    KeyPtr key = readRsaPublicKey(publicKeyPem);
    if (!key) return 0;
    ContextPtr context = sha1Context(key.get(), EVP_PKEY_verify_init);
    if (!context) return 0;
    const Bytes digest = sha1Of(message, length);
    // EVP_PKEY_verify gives 1 for a match, 0 for a mismatch and a negative value on error; only 1
    // maps to 1.
    return EVP_PKEY_verify(context.get(), signature, signatureLength, digest.data(), digest.size()) == 1 ? 1 : 0;
}

int rsa_sha1_verify_with_key_file(const unsigned char* message, std::size_t length,
                                  const unsigned char* signature, std::size_t signatureLength,
                                  const std::filesystem::path& keyFile) {
    const std::optional<Bytes> pem = readFile(keyFile);
    // A file that cannot be read maps to 0; otherwise its bytes are passed on as the PEM text.
    if (!pem) return 0;
    return rsa_sha1_verify_with_key(message, length, signature, signatureLength,
                                    std::string_view(reinterpret_cast<const char*>(pem->data()), pem->size()));
}

void verify_base64_signature(std::string_view message, std::string_view signatureBase64,
                             const std::filesystem::path& keyFile, bool& verified) {
    // Malformed Base64 decodes to empty bytes, which rsa_sha1_verify_with_key rejects at once, so
    // `verified` becomes false.
    const Bytes signature = base64_decode_string(signatureBase64);
    verified = rsa_sha1_verify_with_key_file(reinterpret_cast<const unsigned char*>(message.data()),
                                             message.size(), signature.data(), signature.size(), keyFile) == 1;
}

}  // namespace kit::crypto
