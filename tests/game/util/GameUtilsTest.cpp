/*
 * Checks the text form of two conversions: MD5 digests in upper-case hex, and raw bytes as
 * lower-case hex pairs.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "util/GameUtils.h"

namespace {

TEST(GameUtils, Md5IsUpperCaseHexOfTheUtf8Bytes) {
    struct Case {
        const char* text;
        const char* md5;
    };
    // Published test values (RFC 1321), and a non-ASCII text hashed as UTF-8.
    for (const Case& c : {Case{"", "D41D8CD98F00B204E9800998ECF8427E"},
                          Case{"abc", "900150983CD24FB0D6963F7D28E17F72"},
                          Case{"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
                          Case{"\xE3\x83\x91\xE3\x83\xB3", "B5EA90EF10D3AC9F5CBB3F310C88D064"}})
        EXPECT_EQ(GameUtils::GetMD5(c.text), c.md5) << c.text;
}

TEST(GameUtils, BytesBecomeLowerCaseHexPairs) {
    // A value below 16 keeps its leading zero: 10 gives "0a".
    EXPECT_EQ(GameUtils::GetbyteToString(std::vector<uint8_t>{10, 255}), "0aff");
    // 0x80 must stay two digits; widened as a signed byte it would print as ffffff80.
    EXPECT_EQ(GameUtils::GetbyteToString(std::vector<uint8_t>{0, 1, 0x7f, 0x80}), "00017f80");
    EXPECT_EQ(GameUtils::GetbyteToString({}), "");
}

}  // namespace
