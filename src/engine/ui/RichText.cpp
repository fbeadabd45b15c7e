/*
 * Splits label source into plain text and styled runs in one left-to-right pass. Parse looks for
 * tag candidates, hands the text before each one to the Parser, then offers it the tag's body. An
 * accepted tag changes the style of the text that follows, while a refused one stays in the text
 * still to be emitted. The style in force is the base style overlaid by separate colour, size and
 * bold nesting, so text and tags must reach the Parser in source order.
 */
#include "engine/ui/RichText.h"

#include <array>
#include <charconv>
#include <cmath>

namespace sw {

namespace {

// Folds ASCII capitals in `a` alone, so `b` has to be given in lower case.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != b[i]) return false;
    }
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Strips one matching pair of quotes; a lone or mismatched quote stays and makes the value parsers
// below refuse it.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 &&
        ((v.front() == '"' && v.back() == '"') || (v.front() == '\'' && v.back() == '\'')))
        return v.substr(1, v.size() - 2);
    return v;
}

// Writes `out` only on success. "#FF8000" gives red 1, green 128 / 255 = about 0.502, blue 0, and
// alpha keeps its preset 1.
bool ParseHexColor(std::string_view v, Color& out) {
    v = Unquote(v);
    if ((v.size() != 7 && v.size() != 9) || v[0] != '#') return false;
    float channel[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // The length is odd (7 or 9) and digits start at index 1, so v[i + 1] stays in range and `k`
    // stops at 2 or 3.
    for (size_t i = 1, k = 0; i < v.size(); i += 2, ++k) {
        const int hi = HexDigit(v[i]), lo = HexDigit(v[i + 1]);
        if (hi < 0 || lo < 0) return false;
        channel[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = Color(channel[0], channel[1], channel[2], channel[3]);
    return true;
}

bool ParseSize(std::string_view v, float& out) {
    v = Unquote(v);
    float value = 0.0f;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
    // The whole value must be a number: "12px" stops at the 'p' and is refused.
    if (ec != std::errc() || end != v.data() + v.size()) return false;
    // from_chars also accepts "inf" and "nan", which would get through without the finite test.
    if (!std::isfinite(value) || value <= 0.0f) return false;
    out = value;
    return true;
}

struct Style {
    Color color;
    float size;
    bool bold;
    bool operator==(const Style&) const = default;
};

class Parser {
public:
    Parser(const Color& baseColor, float baseSize, std::string& plain, std::vector<TextRun>& runs)
        : base_{baseColor, baseSize, false}, plain_(plain), runs_(runs) {}

    void Text(std::string_view text) {
        if (text.empty()) return;
        const Style s = Current();
        // Taken before the append, so it is the byte offset where this piece starts.
        const auto begin = static_cast<uint32_t>(plain_.size());
        plain_.append(text);
        if (!runs_.empty()) {
            TextRun& last = runs_.back();
            // Text can arrive in pieces without a style change, for instance around a refused tag;
            // growing the last run keeps it one run.
            if (last.begin + last.length == begin && Style{last.color, last.size, last.bold} == s) {
                last.length += static_cast<uint32_t>(text.size());
                return;
            }
        }
        runs_.push_back({begin, static_cast<uint32_t>(text.size()), s.color, s.size, s.bold});
    }

    // False when the tag is not one we understand here; it is then shown as text.
    bool Tag(std::string_view body) {
        const bool closing = !body.empty() && body[0] == '/';
        if (closing) {
            const std::string_view name = body.substr(1);
            // Each kind of tag closes on its own counter, so tags may cross: bold can end while a
            // size opened inside it stays in force.
            if (EqualsNoCase(name, "b")) return Pop(boldDepth_);
            if (EqualsNoCase(name, "color")) return Pop(colorDepth_);
            if (EqualsNoCase(name, "size")) return Pop(sizeDepth_);
            return false;
        }
        // Bold carries no value, so a counter is enough; text stays bold until every open bold tag
        // is closed.
        if (EqualsNoCase(body, "b")) {
            if (boldDepth_ >= RichText::kMaxDepth) return false;
            ++boldDepth_;
            return true;
        }
        const size_t eq = body.find('=');
        if (eq == std::string_view::npos) return false;
        const std::string_view name = body.substr(0, eq);
        const std::string_view value = body.substr(eq + 1);
        if (EqualsNoCase(name, "color")) {
            Color c;
            // The depth test keeps the index inside the array: with kMaxDepth at 16, a seventeenth
            // nested colour is refused and shown as text.
            if (colorDepth_ >= RichText::kMaxDepth || !ParseHexColor(value, c)) return false;
            colors_[static_cast<size_t>(colorDepth_++)] = c;
            return true;
        }
        if (EqualsNoCase(name, "size")) {
            float s = 0.0f;
            if (sizeDepth_ >= RichText::kMaxDepth || !ParseSize(value, s)) return false;
            sizes_[static_cast<size_t>(sizeDepth_++)] = s;
            return true;
        }
        return false;
    }

private:
    static bool Pop(int& depth) {
        if (depth == 0) return false;
        --depth;
        return true;
    }
    // The innermost open colour and size win; popping one uncovers the value beneath it, down to
    // the base style.
    Style Current() const {
        Style s = base_;
        if (colorDepth_ > 0) s.color = colors_[static_cast<size_t>(colorDepth_ - 1)];
        if (sizeDepth_ > 0) s.size = sizes_[static_cast<size_t>(sizeDepth_ - 1)];
        s.bold = boldDepth_ > 0;
        return s;
    }

    Style base_;
    std::string& plain_;
    std::vector<TextRun>& runs_;
    std::array<Color, RichText::kMaxDepth> colors_{};
    std::array<float, RichText::kMaxDepth> sizes_{};
    int colorDepth_ = 0;
    int sizeDepth_ = 0;
    int boldDepth_ = 0;
};

}  // namespace

void RichText::Parse(std::string_view source, const Color& baseColor, float baseSize, bool markup,
                     std::string& plain, std::vector<TextRun>& runs) {
    // `source` must not view `plain`, which is emptied before the source is read.
    plain.clear();
    runs.clear();
    Parser p(baseColor, baseSize, plain, runs);
    if (!markup) {
        p.Text(source);
        return;
    }
    size_t textStart = 0;
    size_t i = 0;
    while (i < source.size()) {
        if (source[i] != '<') {
            ++i;
            continue;
        }
        const size_t close = source.find('>', i + 1);
        // A '<' starting another tag before this one closes is plain text.
        const size_t nextOpen = source.find('<', i + 1);
        if (close == std::string_view::npos ||
            (nextOpen != std::string_view::npos && nextOpen < close)) {
            ++i;
            continue;
        }
        // Emitted before the tag is applied, so the text ahead of it keeps the old style. For x, a
        // bold tag, y and the closing tag, `plain` is "xy" with a regular run at 0 and a bold run
        // at 1, each one byte long.
        p.Text(source.substr(textStart, i - textStart));
        if (p.Tag(source.substr(i + 1, close - i - 1))) {
            textStart = close + 1;
        } else {
            textStart = i;  // kept as text with what follows
        }
        i = close + 1;
    }
    p.Text(source.substr(textStart));
}

}  // namespace sw
