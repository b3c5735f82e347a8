#include "kit/crypto/Digest.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

using namespace std::string_view_literals;

struct DigestCase {
    std::string_view text;
    std::string_view md5;
};

class Md5Test : public ::testing::TestWithParam<DigestCase> {};

TEST_P(Md5Test, GivesLowercaseHexDigestOfTheBytes) {
    EXPECT_EQ(kit::crypto::md5Hex(GetParam().text), GetParam().md5);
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

}  // namespace
