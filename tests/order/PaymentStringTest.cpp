// The payment-string pieces: the order string, its business content, the signers and the verifier.
#include "order/payment/MD5DataSigner.h"
#include "order/payment/Order.h"
#include "order/payment/RSADataSigner.h"
#include "order/payment/RSADataVerifier.h"

#include "kit/crypto/TestKeys.h"
#include "kit/foundation/AppPaths.h"
#include "kit/foundation/Files.h"
#include "kit/foundation/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string percentDecode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool onlyUnreservedAndEscapes(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') continue;
        if (c == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2])) && !std::islower(static_cast<unsigned char>(text[i + 1])) &&
            !std::islower(static_cast<unsigned char>(text[i + 2]))) {
            i += 2;
            continue;
        }
        return false;
    }
    return true;
}

// An order string's items split at "&": its keys in order and the value of each.
struct Items {
    std::vector<std::string> keys;
    std::map<std::string, std::string> values;
};

Items itemsOf(std::string_view text) {
    Items items;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('&', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view item = text.substr(start, end - start);
        const std::size_t eq = item.find('=');
        const std::string key(item.substr(0, eq));
        items.keys.push_back(key);
        items.values[key] = eq == std::string_view::npos ? "" : std::string(item.substr(eq + 1));
        start = end + 1;
    }
    return items;
}

std::shared_ptr<BizContent> content() {
    auto biz = std::make_shared<BizContent>();
    biz->subject = "1";
    biz->out_trade_no = "O123";
    biz->total_amount = "0.01";
    biz->seller_id = "";
    return biz;
}

// --- business content ---

struct ContentCase {
    const char* name;
    void (*set)(BizContent&);
    json expected;
};

class BizContentTest : public ::testing::TestWithParam<ContentCase> {};

TEST_P(BizContentTest, WritesCompactJsonWithDefaultsAndWithoutEmptyOptionalMembers) {
    BizContent biz;
    GetParam().set(biz);
    const std::string text = biz.description();
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.find(": "), std::string::npos);
    EXPECT_EQ(json::parse(text), GetParam().expected) << text;  // member order is not fixed
}

INSTANTIATE_TEST_SUITE_P(Records, BizContentTest, ::testing::Values(
    ContentCase{"Unset", [](BizContent&) {},
                {{"subject", ""}, {"out_trade_no", ""}, {"total_amount", ""}, {"seller_id", ""},
                 {"product_code", "QUICK_MSECURITY_PAY"}}},
    ContentCase{"Full", [](BizContent& b) {
                    b.subject = "苹果 5斤"; b.out_trade_no = "O1"; b.total_amount = "9.90"; b.seller_id = "2088";
                    b.product_code = "FAST_INSTANT"; b.body = "a \"quoted\" / body"; b.timeout_express = "30m";
                },
                {{"subject", "苹果 5斤"}, {"out_trade_no", "O1"}, {"total_amount", "9.90"}, {"seller_id", "2088"},
                 {"product_code", "FAST_INSTANT"}, {"body", "a \"quoted\" / body"}, {"timeout_express", "30m"}}},
    ContentCase{"EmptyOptionalsLeftOut", [](BizContent& b) { b.body = ""; b.timeout_express = ""; },
                {{"subject", ""}, {"out_trade_no", ""}, {"total_amount", ""}, {"seller_id", ""},
                 {"product_code", "QUICK_MSECURITY_PAY"}}},
    ContentCase{"EmptyProductCodeKept", [](BizContent& b) { b.product_code = ""; },
                {{"subject", ""}, {"out_trade_no", ""}, {"total_amount", ""}, {"seller_id", ""},
                 {"product_code", ""}}},
    // A byte that is not UTF-8 becomes U+FFFD; the text stays JSON.
    ContentCase{"NotUtf8", [](BizContent& b) { b.subject = "a\xff"; },
                {{"subject", "a\xef\xbf\xbd"}, {"out_trade_no", ""}, {"total_amount", ""}, {"seller_id", ""},
                 {"product_code", "QUICK_MSECURITY_PAY"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the order string ---

TEST(OrderString, AnAppIdAndAContentGiveTheDefaultsInKeyOrder) {
    Order order;
    order.app_id = "2016072900117068";
    order.biz_content = content();
    for (const bool encoded : {false, true}) {
        SCOPED_TRACE(encoded);
        const auto text = order.orderInfoEncoded(encoded);
        ASSERT_TRUE(text);
        const Items items = itemsOf(*text);
        EXPECT_EQ(items.keys, (std::vector<std::string>{"app_id", "biz_content", "charset", "method", "sign_type",
                                                        "version"}));
        EXPECT_EQ(items.values.at("app_id"), "2016072900117068");
        EXPECT_EQ(items.values.at("charset"), "utf-8");
        EXPECT_EQ(items.values.at("method"), "alipay.trade.app.pay");
        EXPECT_EQ(items.values.at("sign_type"), "RSA");
        EXPECT_EQ(items.values.at("version"), "1.0");
        const std::string content = encoded ? percentDecode(items.values.at("biz_content"))
                                            : items.values.at("biz_content");
        EXPECT_EQ(json::parse(content), json::parse(order.biz_content->description()));
    }
}

TEST(OrderString, AFullOrderRunsInPlainKeyOrder) {
    Order order;
    order.app_id = "1";
    order.method = "alipay.trade.app.pay";
    order.format = "JSON";
    order.return_url = "r";
    order.charset = "utf-8";
    order.timestamp = "2016-07-29 16:55:53";
    order.version = "1.0";
    order.notify_url = "n";
    order.app_auth_token = "t";
    order.sign_type = "RSA";
    order.biz_content = content();
    const auto text = order.orderInfoEncoded(false);
    ASSERT_TRUE(text);
    EXPECT_EQ(itemsOf(*text).keys,
              (std::vector<std::string>{"app_auth_token", "app_id", "biz_content", "charset", "format", "method",
                                        "notify_url", "return_url", "sign_type", "timestamp", "version"}));
    EXPECT_EQ(itemsOf(*text).values.at("timestamp"), "2016-07-29 16:55:53");
}

TEST(OrderString, EncodedValuesCarryNoSeparatorOrAddressCharacters) {
    Order order;
    order.app_id = "1";
    order.timestamp = "2016-07-29 16:55:53";
    order.notify_url = "http://pay.example.com/notify?a=1&b=2";
    order.biz_content = std::make_shared<BizContent>();
    order.biz_content->subject = "a&b=c";
    order.biz_content->body = "x/y:z";

    const auto plain = order.orderInfoEncoded(false);
    ASSERT_TRUE(plain);
    EXPECT_NE(plain->find("\"subject\":\"a&b=c\""), std::string::npos) << *plain;
    EXPECT_NE(plain->find("\"body\":\"x/y:z\""), std::string::npos) << *plain;
    EXPECT_NE(plain->find("notify_url=http://pay.example.com/notify?a=1&b=2"), std::string::npos) << *plain;
    EXPECT_NE(plain->find("timestamp=2016-07-29 16:55:53"), std::string::npos) << *plain;

    const auto encoded = order.orderInfoEncoded(true);
    ASSERT_TRUE(encoded);
    const Items items = itemsOf(*encoded);
    EXPECT_EQ(items.keys, (std::vector<std::string>{"app_id", "biz_content", "charset", "method", "notify_url",
                                                    "sign_type", "timestamp", "version"}));
    for (const auto& [key, value] : items.values) {
        EXPECT_TRUE(onlyUnreservedAndEscapes(value)) << key << "=" << value;
    }
    EXPECT_NE(items.values.at("biz_content").find("a%26b%3Dc"), std::string::npos);
    EXPECT_NE(items.values.at("biz_content").find("x%2Fy%3Az"), std::string::npos);
    EXPECT_EQ(items.values.at("notify_url"), "http%3A%2F%2Fpay.example.com%2Fnotify%3Fa%3D1%26b%3D2");
    EXPECT_EQ(items.values.at("timestamp"), "2016-07-29%2016%3A55%3A53");
    EXPECT_EQ(json::parse(percentDecode(items.values.at("biz_content"))),
              json::parse(order.biz_content->description()));
}

TEST(OrderString, NoAppIdGivesNone) {
    Order order;
    order.biz_content = content();
    order.method = "alipay.trade.app.pay";
    EXPECT_FALSE(order.orderInfoEncoded(false));
    EXPECT_FALSE(order.orderInfoEncoded(true));
    order.app_id = "";
    EXPECT_FALSE(order.orderInfoEncoded(false));
    EXPECT_FALSE(order.orderInfoEncoded(true));
}

// Unset members take their defaults; members set to the empty text leave their pair out.
struct PairCase {
    const char* name;
    void (*set)(Order&);
    std::vector<std::string> keys;
};

class OrderPairTest : public ::testing::TestWithParam<PairCase> {};

TEST_P(OrderPairTest, LeavesOutEmptyPairs) {
    Order order;
    order.app_id = "1";
    GetParam().set(order);
    const auto text = order.orderInfoEncoded(false);
    ASSERT_TRUE(text);
    EXPECT_EQ(itemsOf(*text).keys, GetParam().keys) << *text;
}

INSTANTIATE_TEST_SUITE_P(Members, OrderPairTest, ::testing::Values(
    PairCase{"NoContent", [](Order&) {}, {"app_id", "charset", "method", "sign_type", "version"}},
    PairCase{"EmptyDefaults", [](Order& o) { o.method = ""; o.charset = ""; o.version = ""; o.sign_type = ""; },
             {"app_id"}},
    PairCase{"EmptyOptionals", [](Order& o) { o.format = ""; o.return_url = ""; o.notify_url = "";
                                              o.app_auth_token = ""; o.timestamp = ""; },
             {"app_id", "charset", "method", "sign_type", "version"}},
    PairCase{"SetTimestamp", [](Order& o) { o.timestamp = "2016-07-29 16:55:53"; },
             {"app_id", "charset", "method", "sign_type", "timestamp", "version"}},
    PairCase{"FormatOnly", [](Order& o) { o.format = "JSON"; },
             {"app_id", "charset", "format", "method", "sign_type", "version"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OrderString, EncodeValueEscapesAllButLettersDigitsAndFourMarks) {
    const Order order;
    EXPECT_EQ(order.encodeValue(""), "");
    EXPECT_EQ(order.encodeValue("AZaz09-._~"), "AZaz09-._~");
    EXPECT_EQ(order.encodeValue("!*'();:@&=+$,/?%#[] "),
              "%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D%20");
    EXPECT_EQ(order.encodeValue("\"<>\\^`{|}"), "%22%3C%3E%5C%5E%60%7B%7C%7D");
    EXPECT_EQ(order.encodeValue("苹果"), "%E8%8B%B9%E6%9E%9C");
    EXPECT_EQ(order.orderItemWithKey("k", "a b", true), "k=a%20b");
    EXPECT_EQ(order.orderItemWithKey("k", "a b", false), "k=a b");
}

// --- signing and verifying ---

class PaymentSigningTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "mivo-payment-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        home_ = pattern;
        kit::AppPaths::setHome(home_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(home_, ec);
    }
    static fs::path keyFile() { return kit::AppPaths::documents() / "AlixPay-RSAPublicKey"; }
    static std::string fileText(const fs::path& file) {
        const auto content = kit::readFile(file);
        return content ? std::string(content->begin(), content->end()) : std::string("<none>");
    }

    fs::path home_;
    kit::LogCapture log_;
};

class RoundTripTest : public PaymentSigningTest, public ::testing::WithParamInterface<int> {};

TEST_P(RoundTripTest, ThePercentDecodedSignatureVerifies) {
    const auto& key = testkeys::rsaKey(GetParam());
    const RSADataSigner signer(key.privateBody);  // lines of 64, as key files come
    const RSADataVerifier verifier(key.publicBody);
    Order order;
    order.app_id = "2016072900117068";
    order.timestamp = "2016-07-29 16:55:53";
    order.biz_content = content();
    order.biz_content->subject = "苹果";
    const std::string message = *order.orderInfoEncoded(false);

    const auto sign = signer.signString(message);
    ASSERT_TRUE(sign);
    EXPECT_TRUE(onlyUnreservedAndEscapes(*sign)) << *sign;  // "+", "/" and "=" come escaped
    const std::string base64 = percentDecode(*sign);
    EXPECT_EQ(base64.size(), (static_cast<std::size_t>(GetParam()) / 8 + 2) / 3 * 4);  // sized from the key

    EXPECT_TRUE(verifier.verifyString(message, base64));
    EXPECT_FALSE(verifier.verifyString(message + "&x=1", base64));
    ASSERT_NE(*sign, base64);  // the padding at least is escaped
    EXPECT_FALSE(verifier.verifyString(message, *sign));
    EXPECT_FALSE(RSADataVerifier(testkeys::rsaKey(2048, 1).publicBody).verifyString(message, base64));
    EXPECT_TRUE(log_.lines().empty()) << log_.text();
}

INSTANTIATE_TEST_SUITE_P(KeySizes, RoundTripTest, ::testing::Values(2048, 4096));

TEST_F(PaymentSigningTest, AnUnreadableKeyGivesNoSignatureAndOneLogLine) {
    const std::string body = testkeys::rsaKey(2048).privateBody;
    for (const std::string& key : {std::string(), std::string("not a key"), body.substr(0, body.size() / 2),
                                   testkeys::rsaKey(2048).publicBody}) {
        log_.clear();
        EXPECT_FALSE(RSADataSigner(key).signString("abc"));
        EXPECT_EQ(log_.lines(), std::vector<std::string>{"rsa_private read error : private key is NULL"});
    }
}

TEST_F(PaymentSigningTest, ASignerKeepsItsKeyForEveryCallAndItsCopies) {
    const auto& key = testkeys::rsaKey(2048);
    const RSADataSigner signer(key.privateBody);
    const RSADataVerifier verifier(key.publicBody);
    const auto first = signer.signString("abc");
    ASSERT_TRUE(first);
    EXPECT_EQ(signer.signString("abc"), first);  // PKCS#1 v1.5: the same bytes every time
    const auto other = signer.signString("abd");
    ASSERT_TRUE(other);
    EXPECT_TRUE(verifier.verifyString("abd", percentDecode(*other)));
    const RSADataSigner copy = signer;
    EXPECT_EQ(copy.signString("abc"), first);
    RSADataSigner assigned(testkeys::rsaKey(2048, 1).privateBody);
    ASSERT_TRUE(assigned.signString("abc"));
    assigned = signer;  // takes the other signer's key, even after its own was read
    EXPECT_EQ(assigned.signString("abc"), first);

    // An unreadable key fails, and says so, on every call.
    const RSADataSigner unreadable("not a key");
    EXPECT_FALSE(unreadable.signString("abc"));
    EXPECT_FALSE(unreadable.signString("abc"));
    EXPECT_EQ(log_.lines(), (std::vector<std::string>(2, "rsa_private read error : private key is NULL")));
}

TEST_F(PaymentSigningTest, TheVerifierLeavesThePublicKeyFileAndReplacesIt) {
    const auto& first = testkeys::rsaKey(2048);
    const auto& second = testkeys::rsaKey(2048, 1);
    const RSADataVerifier verifier(first.publicBody);
    EXPECT_FALSE(verifier.verifyString("abc", "AAAA"));
    EXPECT_EQ(fileText(keyFile()), verifier.formatPublicKey(first.publicBody));

    const RSADataVerifier other(second.publicBody);
    const auto sign = RSADataSigner(second.privateBody).signString("abc");
    ASSERT_TRUE(sign);
    EXPECT_TRUE(other.verifyString("abc", percentDecode(*sign)));
    EXPECT_EQ(fileText(keyFile()), other.formatPublicKey(second.publicBody));
}

TEST_F(PaymentSigningTest, TheVerifierChecksWithTheKeyItHoldsNotTheFile) {
    const auto& key = testkeys::rsaKey(2048);
    const std::string base64 = percentDecode(*RSADataSigner(key.privateBody).signString("abc"));
    // The Documents folder cannot be written: the file is not replaced, the key in memory decides.
    fs::remove_all(kit::AppPaths::documents());
    std::ofstream(kit::AppPaths::documents()) << "not a folder";
    EXPECT_TRUE(RSADataVerifier(key.publicBody).verifyString("abc", base64));
    EXPECT_TRUE(log_.contains("AlixPay-RSAPublicKey not written"));
    EXPECT_FALSE(RSADataVerifier(testkeys::rsaKey(2048, 1).publicBody).verifyString("abc", base64));
    EXPECT_FALSE(RSADataVerifier("").verifyString("abc", base64));
}

TEST_F(PaymentSigningTest, NoKeyMaterialReachesTheLog) {
    const auto& key = testkeys::rsaKey(2048);
    fs::remove_all(kit::AppPaths::documents());
    std::ofstream(kit::AppPaths::documents()) << "not a folder";
    RSADataSigner(key.privateBody).signString("abc");
    RSADataSigner(key.privateBody.substr(0, 300)).signString("abc");
    RSADataVerifier(key.publicBody).verifyString("abc", "AAAA");
    const std::string logged = log_.text();
    EXPECT_FALSE(logged.empty());
    for (const auto& line : testkeys::lines(key.privateBody + key.publicBody)) {
        if (line.size() < 16) continue;
        EXPECT_EQ(logged.find(line.substr(0, 16)), std::string::npos) << logged;
    }
    EXPECT_EQ(logged.find("PRIVATE KEY"), std::string::npos);
    EXPECT_EQ(logged.find("PUBLIC KEY"), std::string::npos);
}

TEST(PaymentSigners, NamesAndTheMd5Stub) {
    EXPECT_EQ(RSADataSigner("k").algorithmName(), "RSA");
    EXPECT_EQ(RSADataVerifier("k").algorithmName(), "RSA");
    const MD5DataSigner md5;
    EXPECT_EQ(md5.algorithmName(), "MD5");
    for (const char* text : {"", "abc", "app_id=1&sign_type=MD5"}) EXPECT_EQ(md5.signString(text), "");
    const DataSigner& asSigner = md5;
    EXPECT_EQ(asSigner.signString("abc"), std::optional<std::string>(""));
}

TEST(PaymentSigners, SignerEncodesLikeTheOrder) {
    const RSADataSigner signer("k");
    EXPECT_EQ(signer.urlEncodedString("ab+/cd=="), "ab%2B%2Fcd%3D%3D");
    EXPECT_EQ(signer.urlEncodedString(""), "");
}

// --- PEM texts of the key bodies ---

struct PemCase {
    const char* name;
    std::size_t characters;
    bool isPrivate;
};

class PemTextTest : public ::testing::TestWithParam<PemCase> {};

TEST_P(PemTextTest, RebreaksTheBodyBetweenTheMarkerLines) {
    const auto& c = GetParam();
    // A body given in lines of 64 with CR LF breaks.
    std::string plain;
    for (std::size_t i = 0; i < c.characters; ++i) plain += "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"[i % 64];
    std::string given;
    for (std::size_t i = 0; i < plain.size(); ++i) given += (i && i % 64 == 0 ? "\r\n" : "") + std::string(1, plain[i]);

    const std::size_t width = c.isPrivate ? 79 : 76;
    const std::string kind = c.isPrivate ? "PRIVATE KEY" : "PUBLIC KEY";
    const std::string text = c.isPrivate ? RSADataSigner("k").formatPrivateKey(given)
                                         : RSADataVerifier("k").formatPublicKey(given);
    std::vector<std::string> lines = testkeys::lines(text);
    EXPECT_EQ(lines.front(), "-----BEGIN " + kind + "-----");
    if (c.isPrivate) {
        EXPECT_EQ(lines.back(), "-----END " + kind + "-----");  // no line break after it
    } else {
        EXPECT_EQ(lines.back(), "");  // one line break after it
        lines.pop_back();
        EXPECT_EQ(lines.back(), "-----END " + kind + "-----");
    }
    std::string joined;
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        if (i + 2 < lines.size()) EXPECT_EQ(lines[i].size(), width) << text;
        else EXPECT_TRUE(c.characters == 0 ? lines[i].empty() : (!lines[i].empty() && lines[i].size() <= width)) << text;
        joined += lines[i];
    }
    EXPECT_EQ(joined, plain);
}

INSTANTIATE_TEST_SUITE_P(Bodies, PemTextTest, ::testing::Values(
    PemCase{"PrivateEmpty", 0, true}, PemCase{"PrivateShort", 10, true}, PemCase{"PrivateLong", 1624, true},
    PemCase{"PrivateFullLines", 158, true},  // no empty line before the end line
    PemCase{"PublicEmpty", 0, false}, PemCase{"PublicLong", 392, false}, PemCase{"PublicFullLines", 152, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PemText, AnEmptyKeyGivesTheMarkersAroundAnEmptyLine) {
    EXPECT_EQ(RSADataSigner("k").formatPrivateKey(""), "-----BEGIN PRIVATE KEY-----\n\n-----END PRIVATE KEY-----");
    EXPECT_EQ(RSADataVerifier("k").formatPublicKey("\r\n"), "-----BEGIN PUBLIC KEY-----\n\n-----END PUBLIC KEY-----\n");
}

}  // namespace
