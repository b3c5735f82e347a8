#include "kit/crypto/Base64.h"

#include "kit/crypto/TestKeys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace {

using kit::Bytes;
using kit::crypto::Base64;
using kit::crypto::base64_decode_string;
using kit::crypto::base64_encode_data;
using kit::crypto::NSDataBase64Additions;
using namespace std::string_view_literals;

Bytes bytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

// Bytes 0..255 in a scrambled order, so every value and every bit pattern at every position of a
// group is met.
Bytes pattern(std::size_t length) {
    Bytes out(length);
    for (std::size_t i = 0; i < length; ++i) out[i] = static_cast<std::uint8_t>(i * 167 + 13);
    return out;
}

// --- what all the codecs agree on ---

struct Vector {
    std::string_view plain;
    std::string_view encoded;
};

class Base64VectorTest : public ::testing::TestWithParam<Vector> {};

TEST_P(Base64VectorTest, EveryCodecEncodesAndDecodesTheStandardForm) {
    const auto& [plain, encoded] = GetParam();
    EXPECT_EQ(base64_encode_data(bytes(plain)), encoded);
    EXPECT_EQ(NSDataBase64Additions::base64Encoding(bytes(plain)), encoded);
    EXPECT_EQ(base64_decode_string(encoded), bytes(plain));
    EXPECT_EQ(Base64::decodeString(encoded), bytes(plain));
    EXPECT_EQ(NSDataBase64Additions::initWithBase64EncodedString(encoded), bytes(plain));
    EXPECT_EQ(NSDataBase64Additions::dataWithBase64EncodedString(encoded), bytes(plain));
}

// RFC 4648 section 10, then bytes that use "+" and "/" and bytes of 0 and 255.
INSTANTIATE_TEST_SUITE_P(Rfc4648, Base64VectorTest, ::testing::Values(
    Vector{"", ""}, Vector{"f", "Zg=="}, Vector{"fo", "Zm8="}, Vector{"foo", "Zm9v"},
    Vector{"foob", "Zm9vYg=="}, Vector{"fooba", "Zm9vYmE="}, Vector{"foobar", "Zm9vYmFy"},
    Vector{"\xfb\xff\xbf", "+/+/"}, Vector{"\0\0\0\xff"sv, "AAAA/w=="}));

TEST(Base64RoundTrip, EveryLengthDecodesBackWithAndWithoutLineBreaks) {
    for (std::size_t length = 0; length <= 130; ++length) {
        SCOPED_TRACE(length);
        const Bytes data = pattern(length);
        const std::string plain = base64_encode_data(data);
        EXPECT_EQ(plain.size(), (length + 2) / 3 * 4);
        EXPECT_EQ(plain.find('\n'), std::string::npos);
        EXPECT_EQ(base64_decode_string(plain), data);
        EXPECT_EQ(Base64::decodeString(plain), data);
        EXPECT_EQ(NSDataBase64Additions::initWithBase64EncodedString(plain), data);

        const std::string broken = NSDataBase64Additions::base64EncodingWithLineLength(data, 76);
        std::string crlf;
        for (const char c : broken) crlf += c == '\n' ? "\r\n" : std::string(1, c);
        EXPECT_EQ(Base64::decodeString(broken), data);
        EXPECT_EQ(Base64::decodeString(crlf), data);
        EXPECT_EQ(NSDataBase64Additions::initWithBase64EncodedString(crlf), data);
    }
}

// --- line breaks of the encoder ---

struct LineCase {
    std::size_t bytes;
    unsigned int lineLength;
    std::vector<std::size_t> lines;  // the length of each line; a final 0 is the text after a last "\n"
};

class LineLengthTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineLengthTest, BreaksAfterTheGroupThatFillsTheLine) {
    const auto& c = GetParam();
    const Bytes data = pattern(c.bytes);
    const std::string text = NSDataBase64Additions::base64EncodingWithLineLength(data, c.lineLength);
    std::vector<std::size_t> lengths;
    std::string joined;
    for (const auto& line : testkeys::lines(text)) {
        lengths.push_back(line.size());
        joined += line;
    }
    EXPECT_EQ(lengths, c.lines) << text;
    EXPECT_EQ(joined, base64_encode_data(data));
}

INSTANTIATE_TEST_SUITE_P(Lengths, LineLengthTest, ::testing::Values(
    LineCase{57, 76, {76, 0}},          // exactly one full line: a final "\n"
    LineCase{58, 76, {76, 4}},          // the last, short line has none
    LineCase{114, 76, {76, 76, 0}},
    LineCase{30, 10, {12, 12, 12, 4}},  // 10 is not a multiple of four: lines of 12
    LineCase{9, 12, {12, 0}},
    LineCase{3, 1, {4, 0}},
    LineCase{100, 0, {136}},            // 0: no line break at all
    LineCase{0, 10, {0}}));             // no bytes: the empty text

// --- the block decoder ---

struct DecodeCase {
    std::string_view text;
    std::optional<std::string_view> plain;  // nullopt: invalid, empty bytes
};

class BlockDecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(BlockDecodeTest, DropsOneBytePerPaddingAndRefusesWhatIsNotBase64) {
    const auto& [text, plain] = GetParam();
    EXPECT_EQ(base64_decode_string(text), bytes(plain.value_or(""))) << text;
}

INSTANTIATE_TEST_SUITE_P(Texts, BlockDecodeTest, ::testing::Values(
    DecodeCase{"QQ==", "A"}, DecodeCase{"QUI=", "AB"}, DecodeCase{"QUJD", "ABC"},
    DecodeCase{"AA==", "\0"sv}, DecodeCase{"AAA=", "\0\0"sv},   // zero bytes of the data stay
    DecodeCase{" \tQUJD\r\n", "ABC"},                             // white space around the text
    DecodeCase{"", std::nullopt}, DecodeCase{"  \n", std::nullopt},
    DecodeCase{"QQ", std::nullopt},                               // not a whole group
    DecodeCase{"QUJDRA", std::nullopt},
    DecodeCase{"QU JD", std::nullopt}, DecodeCase{"QUJD\nRA==", std::nullopt},
    DecodeCase{"QQ=A", std::nullopt}, DecodeCase{"QQ==QUJD", std::nullopt},  // "=" before the end
    DecodeCase{"Q===", std::nullopt}, DecodeCase{"====", std::nullopt},
    DecodeCase{"QU-D", std::nullopt}, DecodeCase{"QUJ\xc3", std::nullopt}));

// --- the strict decoder ---

class StrictDecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(StrictDecodeTest, SkipsLineBreaksOnlyAndRefusesAnythingElse) {
    const auto& [text, plain] = GetParam();
    EXPECT_EQ(Base64::decodeString(text), bytes(plain.value_or(""))) << text;
}

INSTANTIATE_TEST_SUITE_P(Texts, StrictDecodeTest, ::testing::Values(
    DecodeCase{"QUJD\r\nRA==", "ABCD"}, DecodeCase{"QUJD\nRA==\n", "ABCD"},
    DecodeCase{"\nQU\nJD\n\n", "ABC"}, DecodeCase{"QQ=\n=", "A"},
    // A short last group gives its bytes whole, with or without its "="; one that holds no whole
    // byte, or too many "=", refuses the text.
    DecodeCase{"aGk=", "hi"}, DecodeCase{"aGkhKg", "hi!*"}, DecodeCase{"aGkhKg=", "hi!*"},
    DecodeCase{"aGkhKg==", "hi!*"}, DecodeCase{"QUJDQUI", "ABCAB"}, DecodeCase{"aGkh\nKg\r\n", "hi!*"},
    DecodeCase{"QUJDR", std::nullopt}, DecodeCase{"QUJDR==", std::nullopt},
    DecodeCase{"QUJD=", std::nullopt}, DecodeCase{"QUI==", std::nullopt},
    DecodeCase{"", std::nullopt}, DecodeCase{"\r\n\n", std::nullopt},
    DecodeCase{" ", std::nullopt}, DecodeCase{"QUJD RA==", std::nullopt},   // a blank
    DecodeCase{"\r", std::nullopt}, DecodeCase{"QUJD\rRA==", std::nullopt},  // a lone CR
    DecodeCase{"\tQUJD", std::nullopt},
    DecodeCase{"QQ==QQ==", std::nullopt}, DecodeCase{"Q===", std::nullopt},
    DecodeCase{"QU*D", std::nullopt}, DecodeCase{"QUJ\xc3\xa9", std::nullopt}));

// --- the lenient decoder ---

class LenientDecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(LenientDecodeTest, SkipsWhatItDoesNotKnowAndStopsAtTheFirstPadding) {
    const auto& [text, plain] = GetParam();
    EXPECT_EQ(NSDataBase64Additions::initWithBase64EncodedString(text), bytes(plain.value_or(""))) << text;
}

INSTANTIATE_TEST_SUITE_P(Texts, LenientDecodeTest, ::testing::Values(
    DecodeCase{"QUJD\n RA==", "ABCD"}, DecodeCase{" Q U\tJ\r\nD ", "ABC"},
    DecodeCase{"QU*J\xc3\xa9" "D", "ABC"},
    DecodeCase{"QQ=", "A"}, DecodeCase{"Q=", "\x40"},             // one or two pending: one byte
    DecodeCase{"QUI=", "AB"},                                      // three pending: two bytes
    DecodeCase{"QUJD=", "ABC"}, DecodeCase{"=QUJD", ""},           // none pending: nothing more
    DecodeCase{"QQ==QUJD", "A"},                                   // decoding ends at "="
    DecodeCase{"QUJDRA", "ABC"},                                   // pending without "=": dropped
    DecodeCase{"", ""}));

TEST(LenientDecode, NoTextGivesEmptyBytes) {
    EXPECT_TRUE(NSDataBase64Additions::initWithBase64EncodedString(std::nullopt).empty());
    EXPECT_TRUE(NSDataBase64Additions::dataWithBase64EncodedString(std::nullopt).empty());
}

}  // namespace
