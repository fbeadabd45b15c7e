#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class GameUtils {
public:
    // MD5 of the text's bytes (UTF-8), as 32 upper-case hexadecimal digits.
    static std::string GetMD5(std::string_view text);
    // Each byte as two lower-case hexadecimal digits.
    static std::string GetbyteToString(std::span<const uint8_t> bytes);
};
