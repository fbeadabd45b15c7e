/*
 * Hashes text with MD5 and writes bytes as hexadecimal; GetMD5 upper-cases the digits because
 * GetbyteToString returns them in lower case.
 */
#include "util/GameUtils.h"

#include <md5.h>

#include <algorithm>
#include <cctype>

std::string GameUtils::GetMD5(std::string_view text) {
    MD5_CTX ctx;
    MD5Init(&ctx);
    MD5Update(&ctx, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    uint8_t digest[MD5_DIGEST_LENGTH];
    MD5Final(digest, &ctx);
    std::string hex = GetbyteToString(digest);
    // Taking an unsigned char keeps the argument of toupper within its valid range.
    std::transform(hex.begin(), hex.end(), hex.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return hex;
}

std::string GameUtils::GetbyteToString(std::span<const uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        // High four bits first, so 0x3a becomes "3a".
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 0x0f]);
    }
    return out;
}
