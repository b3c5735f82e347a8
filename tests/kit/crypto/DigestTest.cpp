/*
 * Checks the MD5 and SHA-1 helpers against published test vectors, plus UTF-8 text and text
 * holding a zero byte. Each case pairs an input text with its expected lowercase hexadecimal
 * digest. MD5 is compared as the text md5Hex returns. SHA-1 gives raw bytes, which are first
 * checked for length and then turned into hex text by the local hex function before comparing.
 */
#include "kit/crypto/Digest.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

using namespace std::string_view_literals;

// One parameter row: the input bytes as a view and the digest expected for them.
struct DigestCase {
    std::string_view text;
    std::string_view digest;  // hexadecimal
};

// The function-local static builds the million-byte text once and keeps it alive for the whole
// program. The returned view stays valid inside the parameter list, which stores only views.
std::string_view millionA() {
    static const std::string text(1000000, 'a');
    return text;
}

class Md5Test : public ::testing::TestWithParam<DigestCase> {};

// md5Hex returns text, so the row's digest is compared directly, case included.
TEST_P(Md5Test, GivesLowercaseHexDigestOfTheBytes) {
    EXPECT_EQ(kit::crypto::md5Hex(GetParam().text), GetParam().digest);
}

// The RFC 1321 test suite, then UTF-8 text and a zero byte (which is hashed like any other).
INSTANTIATE_TEST_SUITE_P(Rfc1321AndMore, Md5Test, ::testing::Values(
    DigestCase{"", "d41d8cd98f00b204e9800998ecf8427e"},
    DigestCase{"a", "0cc175b9c0f1b6a831c399e269772661"},
    DigestCase{"abc", "900150983cd24fb0d6963f7d28e17f72"},
    DigestCase{"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    DigestCase{"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    DigestCase{"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
               "d174ab98d277d9f5a5611c2c9f419d9f"},
    DigestCase{"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
               "57edf4a22be3c955ac49da2e2107b67a"},
    DigestCase{"中文", "a7bac2239fcdcb3a067903d8077c4a07"},
    DigestCase{"a\0b"sv, "70350f6027bce3713f6b76473084309b"}));

// Writes each byte as two lowercase digits, high nibble first. For example, 0xA7 gives "a" from
// 0xA then "7" from 0x7.
std::string hex(const kit::Bytes& bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (const auto byte : bytes) {
        out += digits[byte >> 4];
        out += digits[byte & 0x0F];
    }
    return out;
}

class Sha1Test : public ::testing::TestWithParam<DigestCase> {};

TEST_P(Sha1Test, GivesTheTwentyByteDigestOfTheBytes) {
    const kit::Bytes digest = kit::crypto::sha1(GetParam().text);
    // The length is checked on its own, so a wrong-sized result fails clearly rather than only as
    // a text mismatch.
    EXPECT_EQ(digest.size(), 20u);
    EXPECT_EQ(hex(digest), GetParam().digest);
}

// FIPS 180 examples (one block, two blocks, a million "a"), then UTF-8 text and a zero byte.
INSTANTIATE_TEST_SUITE_P(Fips180AndMore, Sha1Test, ::testing::Values(
    DigestCase{"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
    DigestCase{"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
    DigestCase{"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
               "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
    DigestCase{millionA(), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    DigestCase{"中文", "7be2d2d20c106eee0836c9bc2b939890a78e8fb3"},
    DigestCase{"a\0b"sv, "4a3dec2d1f8245280855c42db0ee4239f917fdb8"}));

}  // namespace
