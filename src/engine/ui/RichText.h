#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"

namespace sw {

// A stretch of label text drawn in one style; `begin` and `length` are byte offsets into
// the label's plain text (tags removed).
struct TextRun {
    uint32_t begin = 0;
    uint32_t length = 0;
    Color color;
    float size = 0.0f;
    bool bold = false;
    bool operator==(const TextRun&) const = default;
};

// The label markup: <color=#RRGGBB> or <color=#RRGGBBAA> (quotes optional), <b>, and
// <size=N> in points, each closed by its </...> tag; tag names in any case. Anything else
// that looks like a tag (unknown, malformed, a closing tag with nothing open) is kept as
// text, and tags left open run to the end.
class RichText {
public:
    static constexpr int kMaxDepth = 16;

    // Fills `plain` and `runs` (adjacent runs of one style merged). Without `markup` the
    // source is taken as it is.
    static void Parse(std::string_view source, const Color& baseColor, float baseSize, bool markup,
                      std::string& plain, std::vector<TextRun>& runs);
};

}  // namespace sw
