// Signing an order string, as a payment string is signed, beside its floor.
//
//   BM_Sign_Project  RSADataSigner::signString of the order string of a full order with a signer
//                    that has signed before (a 2048-bit key; the signer kept, its key read and
//                    checked at its first signature, outside the timing): SHA-1, RSA PKCS#1 v1.5,
//                    Base64 and percent-encoding
//   BM_Sign_Floor    the same signature with a key already read into OpenSSL, and the same
//                    encoding: EVP_DigestSign, EVP_EncodeBlock and a plain percent-encoding loop
#include "order/payment/Order.h"
#include "order/payment/RSADataSigner.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

struct Key {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key{nullptr, EVP_PKEY_free};
    std::string body;  // the Base64 body of its PKCS#8 PEM text, as the signer takes it
};

// One key for the program, made at its first use.
const Key& key() {
    static const Key made = [] {
        Key k;
        k.key.reset(EVP_RSA_gen(2048));
        std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
        if (!k.key || !PEM_write_bio_PrivateKey(bio.get(), k.key.get(), nullptr, nullptr, 0, nullptr, nullptr))
            throw std::runtime_error("cannot make a key");
        char* data = nullptr;
        const std::string pem(data, static_cast<std::size_t>(BIO_get_mem_data(bio.get(), &data)));
        const std::size_t start = pem.find('\n') + 1;
        k.body = pem.substr(start, pem.find("-----END") - start);
        return k;
    }();
    return made;
}

const std::string& message() {
    static const std::string text = [] {
        Order order;
        order.app_id = "2016072900117068";
        order.timestamp = "2016-07-29 16:55:53";
        order.notify_url = "http://example.invalid/notify";
        order.biz_content = std::make_shared<BizContent>();
        order.biz_content->subject = "红富士苹果树苗";
        order.biz_content->out_trade_no = "ME201607291655530001";
        order.biz_content->total_amount = "299.50";
        order.biz_content->seller_id = "2088102168897200";
        return *order.orderInfoEncoded(true);
    }();
    return text;
}

void BM_Sign_Project(benchmark::State& state) {
    const RSADataSigner signer(key().body);
    signer.signString(message());
    for (auto _ : state) {
        auto sign = signer.signString(message());
        if (!sign) {
            state.SkipWithError("no signature");
            break;
        }
        benchmark::DoNotOptimize(sign);
    }
}
BENCHMARK(BM_Sign_Project)->Unit(benchmark::kMicrosecond);

std::string percentEncoded(const unsigned char* text, std::size_t length) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(length * 3);
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char c = text[i];
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

void BM_Sign_Floor(benchmark::State& state) {
    EVP_PKEY* pkey = key().key.get();
    const std::string& text = message();
    for (auto _ : state) {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
        unsigned char signature[256];
        std::size_t length = sizeof signature;
        if (EVP_DigestSignInit(context.get(), nullptr, EVP_sha1(), nullptr, pkey) != 1 ||
            EVP_DigestSign(context.get(), signature, &length, reinterpret_cast<const unsigned char*>(text.data()),
                           text.size()) != 1) {
            state.SkipWithError("no signature");
            break;
        }
        unsigned char base64[4 * ((sizeof signature + 2) / 3) + 1];
        const int written = EVP_EncodeBlock(base64, signature, static_cast<int>(length));
        benchmark::DoNotOptimize(percentEncoded(base64, static_cast<std::size_t>(written)));
    }
}
BENCHMARK(BM_Sign_Floor)->Unit(benchmark::kMicrosecond);

}  // namespace
