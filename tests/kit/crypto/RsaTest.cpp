/*
 * Tests RSA signing and verification with SHA-1 over keys given as PEM text. It covers the
 * one-shot sign and verify functions, RsaSigningKey (which reads a key once and signs many times),
 * and verification against a key file with Base64 signatures. Keys come from testkeys, which
 * generates them at run time and caches them by size. PKCS#1 v1.5 signatures are deterministic, so
 * results are compared byte for byte with signatures OpenSSL's EVP calls make from the same key.
 * The functions report 1 for success and 0 for failure.
 */
#include "kit/crypto/Rsa.h"

#include "kit/crypto/Base64.h"
#include "kit/crypto/TestKeys.h"
#include "kit/foundation/Log.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using kit::Bytes;
using namespace kit::crypto;

// Reinterprets the view's characters in place without copying, so the text must outlive the call
// it is passed to.
const unsigned char* bytesOf(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

// The output starts as three junk bytes. A signer that appended rather than replaced would then
// fail the size and reference checks. A failed sign is recorded but does not stop the test.
Bytes sign(std::string_view message, std::string_view pem) {
    Bytes signature{1, 2, 3};
    EXPECT_EQ(rsa_sha1_sign_with_key(bytesOf(message), message.size(), signature, pem), 1);
    return signature;
}

// Returns the verifier's result unchanged, so callers compare it with exactly 1 or 0.
int verify(std::string_view message, const Bytes& signature, std::string_view pem) {
    return rsa_sha1_verify_with_key(bytesOf(message), message.size(), signature.data(), signature.size(), pem);
}

// OpenSSL's one-call SHA-1 RSA signature (PKCS#1 v1.5), as another implementation would make it.
Bytes referenceSignature(EVP_PKEY* key, std::string_view message) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    std::size_t length = 0;
    EXPECT_EQ(EVP_DigestSignInit(context.get(), nullptr, EVP_sha1(), nullptr, key), 1);
    // The first call, with a null buffer, only reports the largest possible signature length. The
    // second call fills the buffer and sets the length actually written.
    EXPECT_EQ(EVP_DigestSign(context.get(), nullptr, &length, bytesOf(message), message.size()), 1);
    Bytes out(length);
    EXPECT_EQ(EVP_DigestSign(context.get(), out.data(), &length, bytesOf(message), message.size()), 1);
    // Trims the buffer to the written length in case it is shorter than the reported bound.
    out.resize(length);
    return out;
}

// The parameter is the key size in bits. key() returns the cached pair for that size, so each size
// is generated once per program.
class RsaTest : public ::testing::TestWithParam<int> {
protected:
    const testkeys::KeyPair& key() const { return testkeys::rsaKey(GetParam()); }
    // Another key (of 2048 bits, whatever the size: a second 4096-bit key costs seconds to make).
    const testkeys::KeyPair& otherKey() const { return testkeys::rsaKey(2048, 1); }
};

TEST_P(RsaTest, SignsTheStandardSha1SignatureSizedFromTheKey) {
    const std::string message = "app_id=2016&biz_content={\"subject\":\"苹果\"}&charset=utf-8";
    const Bytes signature = sign(message, key().privatePem);
    // The signature length equals the modulus size in bytes: 2048 bits gives 256, and 4096 gives
    // 512.
    EXPECT_EQ(signature.size(), static_cast<std::size_t>(GetParam() / 8));
    // PKCS#1 v1.5 is deterministic: the same bytes as OpenSSL's own SHA-1 signature.
    EXPECT_EQ(signature, referenceSignature(key().key.get(), message));
}

TEST_P(RsaTest, VerifiesOnlyTheSignedMessageWithTheMatchingKey) {
    const std::string message = "total_amount=0.01&out_trade_no=20160729";
    const Bytes signature = sign(message, key().privatePem);
    EXPECT_EQ(verify(message, signature, key().publicPem), 1);
    // Each altered input must give 0, not a negative or other value: a trailing space, a changed
    // amount, one flipped bit in the middle byte, one byte cut off, the wrong key, and an empty
    // signature.
    EXPECT_EQ(verify(message + " ", signature, key().publicPem), 0);
    EXPECT_EQ(verify("total_amount=0.02&out_trade_no=20160729", signature, key().publicPem), 0);
    Bytes changed = signature;
    changed[changed.size() / 2] ^= 0x01;
    EXPECT_EQ(verify(message, changed, key().publicPem), 0);
    EXPECT_EQ(verify(message, Bytes(signature.begin(), signature.end() - 1), key().publicPem), 0);
    EXPECT_EQ(verify(message, signature, otherKey().publicPem), 0);
    EXPECT_EQ(verify(message, {}, key().publicPem), 0);
}

TEST_P(RsaTest, SignsAndVerifiesTheEmptyMessage) {
    Bytes signature;
    // A null pointer with zero length counts as the empty message and still yields a full
    // signature.
    ASSERT_EQ(rsa_sha1_sign_with_key(nullptr, 0, signature, key().privatePem), 1);
    EXPECT_EQ(rsa_sha1_verify_with_key(nullptr, 0, signature.data(), signature.size(), key().publicPem), 1);
    // The empty message's signature must not verify a one-byte message.
    EXPECT_EQ(verify("x", signature, key().publicPem), 0);
}

INSTANTIATE_TEST_SUITE_P(KeySizes, RsaTest, ::testing::Values(2048, 4096));

// --- keys that cannot sign ---

struct BadKey {
    // Used as the test's name suffix through the name generator below.
    const char* name;
    // A function rather than a text, so keys are only generated or derived when the test body
    // runs, not while the parameter list is built.
    std::string (*pem)();
};

class UnreadablePrivateKeyTest : public ::testing::TestWithParam<BadKey> {};

TEST_P(UnreadablePrivateKeyTest, GivesNoSignatureAndLogsWithoutTheKey) {
    const std::string pem = GetParam().pem();
    // Collects the log lines written while it is alive. This lets the test check the exact
    // message.
    kit::LogCapture log;
    Bytes signature{1, 2, 3};
    EXPECT_EQ(rsa_sha1_sign_with_key(bytesOf("abc"), 3, signature, pem), 0);
    // On failure the prefilled output is emptied, not left holding the junk bytes.
    EXPECT_TRUE(signature.empty());
    // Exactly one line, and it names no key material.
    EXPECT_EQ(log.lines(), std::vector<std::string>{"rsa_private read error : private key is NULL"});
}

INSTANTIATE_TEST_SUITE_P(Keys, UnreadablePrivateKeyTest, ::testing::Values(
    BadKey{"Empty", [] { return std::string(); }},
    BadKey{"NotPem", [] { return std::string("MIIEvQIBADANBgkqhkiG9w0BAQEFAASC"); }},
    BadKey{"BodyCutShort", [] {
        // Keeps the first half of a real key and adds the end marker, so the markers are intact
        // but the body cannot be decoded into a key.
        const std::string& pem = testkeys::rsaKey(2048).privatePem;
        return pem.substr(0, pem.size() / 2) + "\n-----END PRIVATE KEY-----\n";
    }},
    BadKey{"PublicKey", [] { return testkeys::rsaKey(2048).publicPem; }},
    BadKey{"EllipticCurveKey", [] { return testkeys::ecKey().privatePem; }},
    // Tried with the empty pass phrase, never asked for on the terminal.
    BadKey{"Encrypted", [] { return testkeys::encryptedPrivatePem(testkeys::rsaKey(2048).key.get(), "secret"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The key parses as RSA but fails the consistency check. Signing fails, yet no read error is
// logged.
TEST(RsaKeyCheck, AKeyThatFailsTheConsistencyCheckDoesNotSign) {
    const std::string pem = testkeys::inconsistentPrivatePem(testkeys::rsaKey(2048).key.get());
    kit::LogCapture log;
    Bytes signature;
    EXPECT_EQ(rsa_sha1_sign_with_key(bytesOf("abc"), 3, signature, pem), 0);
    EXPECT_TRUE(signature.empty());
    EXPECT_TRUE(log.lines().empty());  // it was read: no read error
}

// --- a key read once for many signatures ---

TEST(RsaSigningKey, SignsEachMessageLikeOpenSslWithTheKeyReadOnce) {
    const auto& key = testkeys::rsaKey(2048);
    // The key is parsed here, once. readable() and usable() report the parse and the check
    // separately.
    const RsaSigningKey signing(key.privatePem);
    EXPECT_TRUE(signing.readable());
    EXPECT_TRUE(signing.usable());
    // A copy must sign the same bytes as the original for every message below.
    const RsaSigningKey copy = signing;
    for (std::string_view message : {"", "abc", "app_id=2016&biz_content={\"subject\":\"苹果\"}"}) {
        Bytes signature{1, 2, 3};
        ASSERT_EQ(signing.sign(bytesOf(message), message.size(), signature), 1);
        EXPECT_EQ(signature, referenceSignature(key.key.get(), message));
        Bytes again;
        ASSERT_EQ(copy.sign(bytesOf(message), message.size(), again), 1);
        EXPECT_EQ(again, signature);
    }
}

// For each bad key, construction logs nothing and usable() is false on every call. A key that
// cannot be read logs one line on each sign call, while a readable but inconsistent key logs none.
TEST(RsaSigningKey, KeysThatCannotSignSaySoOnEveryCall) {
    struct Case {
        const char* what;
        std::string pem;
        bool readable;
    };
    const Case cases[] = {
        {"not a key", "not a key", false},
        {"a public key", testkeys::rsaKey(2048).publicPem, false},
        {"a key that fails the consistency check", testkeys::inconsistentPrivatePem(testkeys::rsaKey(2048).key.get()),
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kit::LogCapture log;
        const RsaSigningKey signing(c.pem);
        EXPECT_TRUE(log.lines().empty());  // reading logs nothing; signing does
        EXPECT_EQ(signing.readable(), c.readable);
        EXPECT_FALSE(signing.usable());
        for (int call = 1; call <= 2; ++call) {
            Bytes signature{1, 2, 3};
            EXPECT_EQ(signing.sign(bytesOf("abc"), 3, signature), 0);
            EXPECT_TRUE(signature.empty());
            // For example, for "not a key" the second call leaves two lines, while the
            // inconsistent key leaves zero after both calls.
            EXPECT_EQ(log.lines().size(), c.readable ? 0u : static_cast<std::size_t>(call));
        }
    }
}

// Four threads each sign five times with one shared const key, and every result must match the
// reference: 4 × 5 = 20.
TEST(RsaSigningKey, SignsFromSeveralThreadsAtOnce) {
    const auto& key = testkeys::rsaKey(2048);
    const RsaSigningKey signing(key.privatePem);
    const Bytes expected = referenceSignature(key.key.get(), "abc");
    std::vector<std::thread> threads;
    std::atomic<int> matching{0};
    for (int t = 0; t < 4; ++t) {
        // Captures by reference. The threads share the signing key, the expected bytes and the
        // atomic counter, and all are joined before they go out of scope.
        threads.emplace_back([&] {
            for (int i = 0; i < 5; ++i) {
                Bytes signature;
                if (signing.sign(bytesOf("abc"), 3, signature) == 1 && signature == expected) ++matching;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(matching.load(), 20);
}

// An empty text, a private key where a public one is expected, and a non-RSA public key all verify
// nothing.
TEST(RsaVerify, KeysThatAreNotRsaPublicKeysVerifyNothing) {
    const auto& key = testkeys::rsaKey(2048);
    const Bytes signature = sign("abc", key.privatePem);
    EXPECT_EQ(verify("abc", signature, ""), 0);
    EXPECT_EQ(verify("abc", signature, key.privatePem), 0);
    EXPECT_EQ(verify("abc", signature, testkeys::ecKey().publicPem), 0);
}

// --- the key file and Base64 signatures ---

class RsaKeyFileTest : public ::testing::Test {
protected:
    // mkdtemp replaces the trailing X characters in the buffer it is given, so the pattern must be
    // a mutable string, which is then kept as the folder path.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "mivo-rsa-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    // The error_code overload keeps a cleanup failure from throwing out of TearDown.
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path write(const std::string& name, const std::string& text) {
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before its path is used.
        std::ofstream(dir_ / name, std::ios::binary) << text;
        return dir_ / name;
    }
    fs::path dir_;
};

TEST_F(RsaKeyFileTest, VerifiesWithThePublicKeyReadFromTheFile) {
    const auto& key = testkeys::rsaKey(2048);
    const std::string message = "biz_content={\"out_trade_no\":\"0729\"}";
    const Bytes signature = sign(message, key.privatePem);
    const fs::path file = write("key.pem", key.publicPem);

    EXPECT_EQ(rsa_sha1_verify_with_key_file(bytesOf(message), message.size(), signature.data(), signature.size(), file), 1);
    EXPECT_EQ(rsa_sha1_verify_with_key_file(bytesOf("other"), 5, signature.data(), signature.size(), file), 0);

    bool verified = false;
    // verify_base64_signature reports its result through the last argument rather than a return
    // value.
    verify_base64_signature(message, base64_encode_data(signature), file, verified);
    EXPECT_TRUE(verified);
    verify_base64_signature(message + "!", base64_encode_data(signature), file, verified);
    EXPECT_FALSE(verified);
    // Preset to true so the check shows that text which cannot be decoded clears the flag, rather
    // than leaving the earlier value.
    verified = true;
    verify_base64_signature(message, "not base64!", file, verified);
    EXPECT_FALSE(verified);
}

TEST_F(RsaKeyFileTest, AMissingOrUnreadableKeyFileVerifiesNothing) {
    const auto& key = testkeys::rsaKey(2048);
    const Bytes signature = sign("abc", key.privatePem);
    const std::string base64 = base64_encode_data(signature);
    // A path that does not exist, an empty file, a file of non-PEM text, and a folder in place of
    // a file all verify nothing.
    for (const fs::path& file : {dir_ / "missing.pem", write("empty.pem", ""), write("junk.pem", "junk"),
                                 dir_ /* a folder */}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(rsa_sha1_verify_with_key_file(bytesOf("abc"), 3, signature.data(), signature.size(), file), 0);
        // Preset to true so that only an explicit failure from the call can make the check pass.
        bool verified = true;
        verify_base64_signature("abc", base64, file, verified);
        EXPECT_FALSE(verified);
    }
}

}  // namespace
