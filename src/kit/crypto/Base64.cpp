#include "kit/crypto/Base64.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace kit::crypto {
namespace {

constexpr std::uint8_t kPad = 64;       // "="
constexpr std::uint8_t kInvalid = 127;  // anything outside the alphabet

constexpr std::array<std::uint8_t, 256> makeDecodeTable() {
    std::array<std::uint8_t, 256> table{};
    for (auto& value : table) value = kInvalid;
    constexpr std::string_view alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::size_t i = 0; i < alphabet.size(); ++i)
        table[static_cast<unsigned char>(alphabet[i])] = static_cast<std::uint8_t>(i);
    table['='] = kPad;
    return table;
}

constexpr std::array<std::uint8_t, 256> kDecode = makeDecodeTable();

bool inAlphabet(unsigned char c) { return kDecode[c] < kPad; }

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The three bytes of a group of four 6-bit values.
void appendGroup(Bytes& out, std::uint32_t group, int count) {
    if (count > 0) out.push_back(static_cast<std::uint8_t>(group >> 16));
    if (count > 1) out.push_back(static_cast<std::uint8_t>(group >> 8));
    if (count > 2) out.push_back(static_cast<std::uint8_t>(group));
}

// EVP's block functions take an int length: larger inputs go through in slices.
constexpr std::size_t kEncodeSlice = 3 * (std::size_t{1} << 20);  // bytes, a multiple of 3
constexpr std::size_t kDecodeSlice = 4 * (std::size_t{1} << 20);  // characters, a multiple of 4

}  // namespace

std::string base64_encode_data(const unsigned char* data, std::size_t length) {
    const std::size_t size = (length + 2) / 3 * 4;
    std::string out(size + 1, '\0');  // room for the terminator each call writes
    auto* target = reinterpret_cast<unsigned char*>(out.data());
    for (std::size_t done = 0; done < length;) {
        const std::size_t slice = std::min(kEncodeSlice, length - done);
        target += EVP_EncodeBlock(target, data + done, static_cast<int>(slice));
        done += slice;
    }
    out.resize(size);
    return out;
}

std::string base64_encode_data(const Bytes& data) { return base64_encode_data(data.data(), data.size()); }

Bytes base64_decode_string(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    if (text.empty() || text.size() % 4 != 0) return {};
    std::size_t padding = 0;
    while (padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
    if (padding > 2) return {};
    for (std::size_t i = 0; i < text.size() - padding; ++i)
        if (!inAlphabet(static_cast<unsigned char>(text[i]))) return {};

    Bytes out(text.size() / 4 * 3);
    std::size_t written = 0;
    for (std::size_t done = 0; done < text.size();) {
        const std::size_t slice = std::min(kDecodeSlice, text.size() - done);
        const int n = EVP_DecodeBlock(out.data() + written,
                                      reinterpret_cast<const unsigned char*>(text.data() + done),
                                      static_cast<int>(slice));
        if (n < 0) return {};
        written += static_cast<std::size_t>(n);
        done += slice;
    }
    // The block decoder turns each "=" into a zero byte.
    out.resize(written - padding);
    return out;
}

Bytes Base64::decodeString(std::string_view text) {
    auto skipped = [&](std::size_t i) {
        return text[i] == '\n' || (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n');
    };
    // First pass: check the text and count its data characters and its "=".
    std::size_t characters = 0;
    std::size_t equals = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (skipped(i)) continue;
        const auto value = kDecode[static_cast<unsigned char>(text[i])];
        if (value == kInvalid) return {};
        if (value == kPad) {
            if (++equals > 2) return {};
        } else if (equals != 0) {
            return {};
        } else {
            ++characters;
        }
    }
    // The last group: four characters, or two or three of data (with or without the "=" that
    // would fill it up) giving one or two bytes. A single character carries no whole byte, and
    // more "=" than the group lacks are not Base64: either refuses the text.
    const std::size_t last = characters % 4;
    const bool whole = last == 0 ? equals == 0 : last != 1 && equals <= 4 - last;
    if (characters == 0 || !whole) return {};

    // Second pass: the bytes of each group, the last one included.
    Bytes out;
    out.reserve(characters / 4 * 3 + 2);
    std::uint32_t group = 0;
    int pending = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (skipped(i)) continue;
        const auto value = kDecode[static_cast<unsigned char>(text[i])];
        if (value == kPad) break;
        group = (group << 6) | value;
        if (++pending == 4) {
            appendGroup(out, group, 3);
            pending = 0;
            group = 0;
        }
    }
    if (pending > 0) appendGroup(out, group << (6 * (4 - pending)), pending - 1);
    return out;
}

Bytes NSDataBase64Additions::initWithBase64EncodedString(std::optional<std::string_view> text) {
    Bytes out;
    if (!text) return out;
    out.reserve(text->size() / 4 * 3);
    std::uint32_t group = 0;
    int pending = 0;
    for (const char c : *text) {
        const auto value = kDecode[static_cast<unsigned char>(c)];
        if (value == kPad) {
            if (pending == 0) break;
            const int count = pending <= 2 ? 1 : 2;
            group <<= 6 * (4 - pending);
            appendGroup(out, group, count);
            break;
        }
        if (value == kInvalid) continue;
        group = (group << 6) | value;
        if (++pending == 4) {
            appendGroup(out, group, 3);
            pending = 0;
            group = 0;
        }
    }
    return out;
}

Bytes NSDataBase64Additions::dataWithBase64EncodedString(std::optional<std::string_view> text) {
    return initWithBase64EncodedString(text);
}

std::string NSDataBase64Additions::base64Encoding(const Bytes& data) { return base64EncodingWithLineLength(data, 0); }

std::string NSDataBase64Additions::base64EncodingWithLineLength(const Bytes& data, unsigned int lineLength) {
    const std::string plain = base64_encode_data(data);
    if (lineLength == 0) return plain;
    const std::size_t perLine = (std::size_t{lineLength} + 3) / 4 * 4;
    std::string out;
    out.reserve(plain.size() + plain.size() / perLine + 1);
    for (std::size_t at = 0; at < plain.size(); at += perLine) {
        const std::size_t take = std::min(perLine, plain.size() - at);
        out.append(plain, at, take);
        if (take == perLine) out += '\n';
    }
    return out;
}

}  // namespace kit::crypto
