/*
 * Tests the keyed archive format. KeyedArchiver collects typed values by key, and finish() returns
 * a binary property list. KeyedUnarchiver::open checks the bytes and gives an empty result for
 * anything that is not such an archive; the decode calls then read values by key. Numbers convert
 * between int32 and double with truncation and saturation, other kinds do not convert, and absent
 * keys decode as 0 or nullopt. Hand-built lists probe the detail checks for cycles, deep nesting
 * and text that is not Unicode, and random or truncated input must never crash.
 */
#include "FoundationFixture.h"

#include "kit/foundation/KeyedArchive.h"
#include "kit/foundation/PlistSupport.h"
#include "kit/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace kit::test {
namespace {

// Used to check that the 32-bit extremes round-trip and that doubles too large for int32 saturate.
constexpr std::int32_t kMax32 = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin32 = std::numeric_limits<std::int32_t>::min();

// Builds one archive holding every kind the archiver writes, including the int32 extremes, an
// empty string, non-ASCII text and empty data; several tests share it.
Bytes sampleArchive() {
    KeyedArchiver a;
    a.encodeInt32("agentid", 3);
    a.encodeInt32("agentlevel", 2);
    a.encodeInt32("fid", 15);
    a.encodeInt32("low", kMin32);
    a.encodeInt32("high", kMax32);
    a.encodeInt32("negative", -7);
    a.encodeDouble("createtime", 1718000000.5);
    a.encodeDouble("small", -0.25);
    a.encodeDouble("huge", 1e12);
    a.encodeString("mobile", "13800138000");
    a.encodeString("nickname", "果农小王");
    a.encodeString("empty", "");
    a.encodeString("openid", "oXyZ_0123456789");
    a.encodeData("blob", Bytes{0, 1, 0, 255});
    a.encodeData("noBytes", Bytes{});
    return a.finish();
}

TEST(KeyedArchiveTest, RoundTripOfEveryKind) {
    const Bytes bytes = sampleArchive();
    ASSERT_GE(bytes.size(), 8u);
    // The output of finish() starts with the binary property list header.
    EXPECT_EQ(std::memcmp(bytes.data(), "bplist00", 8), 0);

    // open's result is false on failure, so every test asserts it before dereferencing.
    auto u = KeyedUnarchiver::open(bytes);
    ASSERT_TRUE(u);
    EXPECT_EQ(u->decodeInt32("agentid"), 3);
    EXPECT_EQ(u->decodeInt32("agentlevel"), 2);
    EXPECT_EQ(u->decodeInt32("fid"), 15);
    EXPECT_EQ(u->decodeInt32("low"), kMin32);
    EXPECT_EQ(u->decodeInt32("high"), kMax32);
    EXPECT_EQ(u->decodeInt32("negative"), -7);
    // Exact equality is intended: 1718000000.5 and -0.25 are exactly representable and must come
    // back unchanged.
    EXPECT_EQ(u->decodeDouble("createtime"), 1718000000.5);
    EXPECT_EQ(u->decodeDouble("small"), -0.25);
    EXPECT_EQ(u->decodeString("mobile"), "13800138000");
    EXPECT_EQ(u->decodeString("nickname"), "果农小王");
    EXPECT_EQ(u->decodeString("empty"), "");
    EXPECT_EQ(u->decodeData("blob"), (Bytes{0, 1, 0, 255}));
    EXPECT_EQ(u->decodeData("noBytes"), Bytes{});
    EXPECT_TRUE(u->containsKey("openid"));
    EXPECT_TRUE(u->containsKey("empty"));
}

TEST(KeyedArchiveTest, AbsentKeysDecodeAsEmpty) {
    auto u = KeyedUnarchiver::open(sampleArchive());
    ASSERT_TRUE(u);
    EXPECT_FALSE(u->containsKey("password"));
    EXPECT_EQ(u->decodeInt32("password"), 0);
    EXPECT_EQ(u->decodeDouble("password"), 0.0);
    // Strings and data tell absent from empty by returning nullopt; numbers cannot, so they give
    // 0.
    EXPECT_EQ(u->decodeString("password"), std::nullopt);
    EXPECT_EQ(u->decodeData("password"), std::nullopt);
    // The archive's own bookkeeping is not a value.
    EXPECT_FALSE(u->containsKey("$archiver"));
    EXPECT_FALSE(u->containsKey("$top"));
}

TEST(KeyedArchiveTest, NumbersConvertOtherKindsDoNot) {
    auto u = KeyedUnarchiver::open(sampleArchive());
    ASSERT_TRUE(u);
    EXPECT_EQ(u->decodeDouble("agentid"), 3.0);
    // 1718000000.5 is truncated to 1718000000, 1e12 exceeds 2147483647 and saturates, and -0.25
    // truncates toward zero to 0.
    EXPECT_EQ(u->decodeInt32("createtime"), 1718000000);  // cut to its integer part
    EXPECT_EQ(u->decodeInt32("huge"), kMax32);            // saturating
    EXPECT_EQ(u->decodeInt32("small"), 0);
    // Only numbers convert: a number does not become a string, and a string becomes neither data
    // nor a number.
    EXPECT_EQ(u->decodeString("agentid"), std::nullopt);
    EXPECT_EQ(u->decodeData("mobile"), std::nullopt);
    EXPECT_EQ(u->decodeInt32("mobile"), 0);
}

TEST(KeyedArchiveTest, EncodingAKeyAgainReplacesItsValue) {
    KeyedArchiver a;
    a.encodeInt32("x", 1);
    a.encodeString("y", "a");
    a.encodeInt32("x", 2);
    // count() counts distinct keys, so the repeated x leaves 2 entries, and the last value written
    // for x wins.
    EXPECT_EQ(a.count(), 2u);
    auto u = KeyedUnarchiver::open(a.finish());
    ASSERT_TRUE(u);
    EXPECT_EQ(u->decodeInt32("x"), 2);
}

TEST(KeyedArchiveTest, EmptyArchiveOpens) {
    KeyedArchiver a;
    EXPECT_EQ(a.count(), 0u);
    auto u = KeyedUnarchiver::open(a.finish());
    ASSERT_TRUE(u);
    EXPECT_FALSE(u->containsKey("openid"));
}

// The copy outlives both the unarchiver it came from and the temporary bytes it was opened on, so
// it must hold what it reads.
TEST(KeyedArchiveTest, CopiesOfAnUnarchiverStayValid) {
    std::optional<KeyedUnarchiver> copy;
    {
        auto u = KeyedUnarchiver::open(sampleArchive());
        ASSERT_TRUE(u);
        copy = *u;
    }
    EXPECT_EQ(copy->decodeString("openid"), "oXyZ_0123456789");
}

TEST(KeyedArchiveTest, GarbageDoesNotOpen) {
    // A well-formed XML property list with a $top dictionary is still refused, as are empty,
    // short, zeroed and all-0xff inputs.
    const std::string xml = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>$top</key><dict/></dict></plist>";
    EXPECT_FALSE(KeyedUnarchiver::open(Bytes{}));
    EXPECT_FALSE(KeyedUnarchiver::open(Bytes{'h', 'e', 'l', 'l', 'o'}));
    EXPECT_FALSE(KeyedUnarchiver::open(Bytes{'b', 'p', 'l', 'i', 's', 't', '0', '0'}));
    EXPECT_FALSE(KeyedUnarchiver::open(Bytes(xml.begin(), xml.end())));
    EXPECT_FALSE(KeyedUnarchiver::open(Bytes(100, 0)));
    EXPECT_FALSE(KeyedUnarchiver::open(Bytes(100, 0xff)));

    // A fixed seed gives the same inputs on every run; half of the inputs get the binary header
    // written over their start, so they get past the header check into the parser.
    std::mt19937 random(20240305);
    for (int i = 0; i < 2000; ++i) {
        Bytes bytes(random() % 300);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
        if (i % 2 == 0 && bytes.size() >= 8) std::memcpy(bytes.data(), "bplist00", 8);
        EXPECT_FALSE(KeyedUnarchiver::open(bytes));
    }
}

TEST(KeyedArchiveTest, AnotherPropertyListIsNotAnArchive) {
    // A dictionary without the archive's marks (what the user defaults store writes).
    detail::PlistPtr dict(plist_new_dict());
    // A plain dictionary written through toBinaryPlist is a valid list, but it lacks the archive's
    // marks.
    plist_dict_set_item(dict.get(), "openid", plist_new_string("x"));
    EXPECT_FALSE(KeyedUnarchiver::open(detail::toBinaryPlist(dict.get())));
    // The right marks on a root that is not a dictionary, or a "$top" that is not one.
    detail::PlistPtr array(plist_new_array());
    plist_array_append_item(array.get(), plist_new_string("kit.KeyedArchiver"));
    // An array root holding the archiver name is still refused, because the root must be a
    // dictionary.
    EXPECT_FALSE(KeyedUnarchiver::open(detail::toBinaryPlist(array.get())));
    detail::PlistPtr flat(plist_new_dict());
    plist_dict_set_item(flat.get(), "$archiver", plist_new_string("kit.KeyedArchiver"));
    plist_dict_set_item(flat.get(), "$top", plist_new_string("x"));
    // A $top that is a string rather than a dictionary is refused too.
    EXPECT_FALSE(KeyedUnarchiver::open(detail::toBinaryPlist(flat.get())));
}

TEST(KeyedArchiveTest, TruncatedArchivesDoNotOpen) {
    const Bytes bytes = sampleArchive();
    // Every proper prefix, from 0 bytes to one byte short of the whole, must fail to open; the
    // full length is excluded.
    for (std::size_t n = 0; n < bytes.size(); ++n)
        EXPECT_FALSE(KeyedUnarchiver::open(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(n)))) << n;
}

TEST(KeyedArchiveTest, AlteredArchivesNeverCrash) {
    // Every byte set to a few values, then random multi-byte changes: the result may open or
    // not, but opening and reading never crash.
    const Bytes original = sampleArchive();
    // Calls each kind of decode on whatever does open, so damage that gets past open is still
    // read.
    auto readAll = [](const Bytes& bytes) {
        if (auto u = KeyedUnarchiver::open(bytes)) {
            (void)u->decodeInt32("agentid");
            (void)u->decodeDouble("createtime");
            (void)u->decodeString("nickname");
            (void)u->decodeData("blob");
            (void)u->containsKey("openid");
        }
    };
    for (std::size_t i = 0; i < original.size(); ++i) {
        // Each byte position is set in turn to each of nine values.
        for (std::uint8_t v : {0x00, 0x01, 0x0f, 0x5f, 0x6f, 0xa1, 0xd1, 0xdf, 0xff}) {
            Bytes b = original;
            b[i] = v;
            readAll(b);
        }
    }
    std::mt19937 random(7);
    // 20000 more variants, each with 1 to 6 bytes overwritten at random positions; seed 7 makes
    // the run repeatable.
    for (int i = 0; i < 20000; ++i) {
        Bytes b = original;
        for (int k = 1 + static_cast<int>(random() % 6); k > 0; --k) b[random() % b.size()] = static_cast<std::uint8_t>(random());
        readAll(b);
    }
    // Reaching this point without a crash is the pass, since the results themselves are not
    // checked.
    SUCCEED();
}

// A binary property list written by hand: `objects` are the encoded objects in order, the top
// object is the first; references and offsets are `width` bytes wide.
Bytes handMadeBinaryPlist(const std::vector<Bytes>& objects, unsigned width) {
    // The layout is the eight-byte header, then the objects back to back, then an offset table
    // giving each object's start as a width-byte big-endian number, then a 32-byte trailer.
    Bytes out = {'b', 'p', 'l', 'i', 's', 't', '0', '0'};
    std::vector<std::uint64_t> offsets;
    for (const auto& o : objects) {
        offsets.push_back(out.size());
        out.insert(out.end(), o.begin(), o.end());
    }
    // The offset table starts where the objects end, and the trailer records that position.
    const std::uint64_t table = out.size();
    for (auto off : offsets)
        for (int k = static_cast<int>(width) - 1; k >= 0; --k) out.push_back(static_cast<std::uint8_t>(off >> (8 * k)));
    Bytes trailer(32, 0);
    // Trailer bytes 6 and 7 hold the offset width and the reference width, both set to width.
    trailer[6] = static_cast<std::uint8_t>(width);
    trailer[7] = static_cast<std::uint8_t>(width);
    for (int k = 0; k < 8; ++k) {
        // Bytes 8 to 15 hold the object count and bytes 24 to 31 the table's start, big-endian;
        // bytes 16 to 23 stay zero, which makes the first object the top. For three objects, bytes
        // 8 to 14 are 0 and byte 15 is 3.
        trailer[8 + k] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(objects.size()) >> (56 - 8 * k));
        trailer[24 + k] = static_cast<std::uint8_t>(table >> (56 - 8 * k));
    }
    out.insert(out.end(), trailer.begin(), trailer.end());
    return out;
}

TEST(KeyedArchiveTest, CyclicAndDeeplyNestedPropertyListsAreRefused) {
    // An array that contains itself.
    const Bytes cyclic = handMadeBinaryPlist({{0xA1, 0x00}}, 1);
    EXPECT_FALSE(detail::binaryPlistLooksSafe(cyclic.data(), cyclic.size()));
    EXPECT_FALSE(KeyedUnarchiver::open(cyclic));

    // 100 000 arrays, each inside the next: libplist alone would overflow the stack.
    const unsigned n = 100000;
    // Each object refers to the next through a 3-byte reference, because indexes up to 99999 need
    // more than two bytes; the last object is an empty array.
    std::vector<Bytes> nested;
    for (unsigned i = 0; i < n; ++i) {
        if (i + 1 < n) nested.push_back({0xA1, static_cast<std::uint8_t>((i + 1) >> 16), static_cast<std::uint8_t>((i + 1) >> 8),
                                          static_cast<std::uint8_t>(i + 1)});
        else nested.push_back({0xA0});
    }
    const Bytes deep = handMadeBinaryPlist(nested, 3);
    EXPECT_FALSE(detail::binaryPlistLooksSafe(deep.data(), deep.size()));
    EXPECT_FALSE(KeyedUnarchiver::open(deep));
    // parsePlist must refuse the list as well, not hand it to the deep recursion.
    EXPECT_FALSE(detail::parsePlist(deep));

    // Shallow hand-made lists pass the check.
    const Bytes flat = handMadeBinaryPlist({{0xA2, 0x01, 0x02}, {0x10, 0x05}, {0x51, 'x'}}, 1);
    EXPECT_TRUE(detail::binaryPlistLooksSafe(flat.data(), flat.size()));
    EXPECT_TRUE(detail::parseBinaryPlist(flat));
}

TEST(KeyedArchiveTest, ArchiveWithManyEntriesPassesTheCheck) {
    KeyedArchiver a;
    // 300 keys with values of up to 299 bytes make an archive much larger than the hand-made
    // lists, and the check must still accept it.
    for (int i = 0; i < 300; ++i) a.encodeString("key" + std::to_string(i), std::string(static_cast<std::size_t>(i), 'v'));
    const Bytes bytes = a.finish();
    EXPECT_TRUE(detail::binaryPlistLooksSafe(bytes.data(), bytes.size()));
    auto u = KeyedUnarchiver::open(bytes);
    ASSERT_TRUE(u);
    EXPECT_EQ(u->decodeString("key299"), std::string(299, 'v'));
}

// libplist writes a text that is not Unicode into a list it cannot read back: such texts make a list
// damaged, and the texts written are made well-formed.
TEST(KeyedArchiveTest, TextsThatAreNotUnicodeMakeAListDamaged) {
    // A dictionary of one key and one value, each an ASCII (0x5_) or a UTF-16 (0x6_) string.
    struct Case {
        // what names the row, and safe is the expected result of both the check and parsePlist.
        const char* what;
        Bytes key, value;
        bool safe;
    };
    const Case cases[] = {
        {"ASCII texts", {0x51, 'k'}, {0x52, 'o', 'k'}, true},
        {"a UTF-16 pair", {0x51, 'k'}, {0x62, 0xD8, 0x3D, 0xDE, 0x00}, true},
        {"a byte above 0x7F in an ASCII value", {0x51, 'k'}, {0x53, 0x8C, 'E', 'S'}, false},
        {"a byte above 0x7F in an ASCII key", {0x52, 0xEE, 'k'}, {0x51, 'v'}, false},
        {"a lone high surrogate", {0x51, 'k'}, {0x61, 0xD8, 0x3D}, false},
        {"a lone low surrogate", {0x51, 'k'}, {0x62, 0xDE, 0x00, 0x00, 'a'}, false},
        {"a text running past the offsets", {0x51, 'k'}, {0x5F, 0x10, 0x7F, 'a'}, false},
    };
    for (const auto& c : cases) {
        const Bytes list = handMadeBinaryPlist({{0xD1, 0x01, 0x02}, c.key, c.value}, 1);
        EXPECT_EQ(detail::binaryPlistLooksSafe(list.data(), list.size()), c.safe) << c.what;
        // parsePlist must fail exactly when the check does, so text that is not Unicode never
        // reaches libplist.
        EXPECT_EQ(detail::parsePlist(list) != nullptr, c.safe) << c.what;
    }
}

TEST(KeyedArchiveTest, ATextReadEndsAtANulCharacterAsAWrittenOneDoes) {
    // { "$archiver": "kit.KeyedArchiver", "$top": { "s": "ab" U+0000 "c" as UTF-16 } }
    const std::string archiver = "kit.KeyedArchiver";
    Bytes archiverText = {0x5F, 0x10, static_cast<std::uint8_t>(archiver.size())};
    archiverText.insert(archiverText.end(), archiver.begin(), archiver.end());
    const Bytes list = handMadeBinaryPlist({{0xD2, 0x01, 0x02, 0x03, 0x04},
                                            {0x59, '$', 'a', 'r', 'c', 'h', 'i', 'v', 'e', 'r'},
                                            {0x54, '$', 't', 'o', 'p'},
                                            archiverText,
                                            {0xD1, 0x05, 0x06},
                                            {0x51, 's'},
                                            {0x64, 0x00, 'a', 0x00, 'b', 0x00, 0x00, 0x00, 'c'}},
                                           1);
    const auto u = KeyedUnarchiver::open(list);
    ASSERT_TRUE(u);
    // The decoded text stops at the NUL, giving "ab" and dropping the "c" after it.
    EXPECT_EQ(u->decodeString("s"), "ab");
}

TEST(KeyedArchiveTest, TextsThatAreNotUtf8AreArchivedWellFormed) {
    KeyedArchiver a;
    // A stray continuation byte becomes one U+FFFD, written EF BF BD in UTF-8; in the next case, a
    // sequence cut short at the end becomes two, one for each leftover byte.
    a.encodeString("stray", "ab\x8c" "cd");
    a.encodeString("cut", "ab\xe6\x94");
    a.encodeString("fine", "果树");
    a.encodeInt32("n", 3);
    const auto u = KeyedUnarchiver::open(a.finish());
    ASSERT_TRUE(u);
    EXPECT_EQ(u->decodeString("stray"), "ab\xEF\xBF\xBD" "cd");
    EXPECT_EQ(u->decodeString("cut"), "ab\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(u->decodeString("fine"), "果树");
    // The int stored beside the repaired texts is not affected by them.
    EXPECT_EQ(u->decodeInt32("n"), 3);
}

// Uses the foundation fixture, unlike the tests above, so each test starts from a fresh home.
class KeyedArchiveInDefaultsTest : public FoundationTest {};

TEST_F(KeyedArchiveInDefaultsTest, ArchiveStoredInUserDefaultsSurvivesARestart) {
    UserDefaults::standard().setData("usermodel", sampleArchive());
    ASSERT_TRUE(UserDefaults::standard().synchronize());
    // synchronize comes before reload, so the data read next has been through storage, as after a
    // restart.
    UserDefaults::standard().reload();
    auto data = UserDefaults::standard().dataForKey("usermodel");
    ASSERT_TRUE(data);
    auto u = KeyedUnarchiver::open(*data);
    ASSERT_TRUE(u);
    EXPECT_EQ(u->decodeString("openid"), "oXyZ_0123456789");
    EXPECT_EQ(u->decodeString("mobile"), "13800138000");
}

}  // namespace
}  // namespace kit::test
