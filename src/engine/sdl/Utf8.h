#pragma once

#include <cstddef>
#include <string_view>

namespace sw {

// Decoding of UTF-8 text as labels hold it.
class Utf8 {
public:
    static constexpr char32_t kReplacement = 0xFFFD;

    // The code point starting at `pos`, advancing `pos` past it. A malformed sequence
    // (stray continuation byte, truncated, overlong, surrogate, beyond U+10FFFF) yields
    // U+FFFD and advances one byte, so decoding always makes progress.
    static char32_t Next(std::string_view text, size_t& pos);
};

}  // namespace sw
