#pragma once
// RSA signatures over a SHA-1 digest, RSASSA-PKCS1-v1_5 (RFC 8017), on OpenSSL's EVP interfaces.
// Keys are PEM texts: a private key (PKCS#8, or the traditional RSA form) that is not encrypted,
// and a public key in SubjectPublicKeyInfo form ("BEGIN PUBLIC KEY").
//
// None of these routines writes a key, or any part of one, to the debug log.
#include "kit/foundation/Bytes.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string_view>

namespace kit::crypto {

// An RSA private key read from its PEM text once, for signing any number of messages: reading the
// key and its consistency check (which costs far more than a signature) are done when it is made.
// Copies share the key, which is wiped when the last one goes. Signing is safe from several
// threads at once.
class RsaSigningKey {
public:
    // Reads `privateKeyPem` as rsa_sha1_sign_with_key does (an encrypted key is tried with the
    // empty pass phrase) and runs the RSA consistency check on it. Logs nothing.
    explicit RsaSigningKey(std::string_view privateKeyPem);

    // Whether the text was read as an RSA private key, and whether that key also passed the check.
    bool readable() const { return state_ != State::Unreadable; }
    bool usable() const { return state_ == State::Usable; }

    // rsa_sha1_sign_with_key with this key: 1 with the signature in `signature`, else 0 with
    // `signature` empty; a key that could not be read logs "rsa_private read error : private key
    // is NULL" on each call.
    int sign(const unsigned char* message, std::size_t length, Bytes& signature) const;

private:
    enum class State { Unreadable, FailedCheck, Usable };
    std::shared_ptr<void> key_;  // the EVP_PKEY when usable
    State state_ = State::Unreadable;
};

// Signs the SHA-1 digest of `length` bytes at `message` with the private key `privateKeyPem`,
// after the key has passed the RSA consistency check. `signature` is sized from the key (256 bytes
// for 2048 bits, 512 for 4096) and holds the signature on success. An encrypted key is tried with
// the empty pass phrase, never asked for. Gives 1 on success, else 0 with `signature` empty; a key
// that cannot be read as an RSA private key logs "rsa_private read error : private key is NULL".
int rsa_sha1_sign_with_key(const unsigned char* message, std::size_t length, Bytes& signature,
                           std::string_view privateKeyPem);

// 1 when `signature` is a valid signature of the message by the RSA public key `publicKeyPem`,
// else 0 (also for a key that cannot be read).
int rsa_sha1_verify_with_key(const unsigned char* message, std::size_t length,
                             const unsigned char* signature, std::size_t signatureLength,
                             std::string_view publicKeyPem);

// The same with the public key read from the PEM file `keyFile`; a missing or unreadable file
// gives 0.
int rsa_sha1_verify_with_key_file(const unsigned char* message, std::size_t length,
                                  const unsigned char* signature, std::size_t signatureLength,
                                  const std::filesystem::path& keyFile);

// Decodes `signatureBase64` (base64_decode_string) and sets `verified` to whether it is a valid
// signature of the bytes of `message` by the public key in the PEM file `keyFile`.
void verify_base64_signature(std::string_view message, std::string_view signatureBase64,
                             const std::filesystem::path& keyFile, bool& verified);

}  // namespace kit::crypto
