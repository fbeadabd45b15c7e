/*
 * Turns UTF-8 text into positioned glyph quads in three passes over shared buffers. Collect
 * decodes characters into measured items_, BreakLines cuts those into index ranges in breaks_, and
 * Place converts each range into a TextLine and its quads. Each pass reads what the one before
 * left, so their order is fixed. The quads carry atlas texel positions and so belong to the atlas
 * contents at the time of the call.
 */
#include "engine/sdl/TextLayout.h"

#include <algorithm>

#include "engine/sdl/Font.h"
#include "engine/sdl/GlyphAtlas.h"
#include "engine/sdl/Utf8.h"

namespace sw {

namespace {

constexpr int kSpacesPerTab = 4;
// Faux bold: the glyph drawn again this fraction of its size to the right.
constexpr float kBoldOffsetPerEm = 1.0f / 24.0f;

bool IsSpace(char32_t c) {
    // U+3000 is the full-width space used in CJK text.
    return c == ' ' || c == '\t' || c == 0x3000;
}

// Scripts written without spaces: a line may break between any two of their characters.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x2FFFF);
}

}  // namespace

void TextLayout::Layout(GlyphAtlas& atlas, std::string_view text, std::span<const TextSpan> spans,
                        const TextLayoutSettings& settings) {
    // Read before Collect, whose atlas lookups can change it.
    const uint64_t generation = atlas.generation();
    Collect(atlas, text, spans, settings);
    // The atlas started over while this text was collected: the early glyphs are gone.
    if (atlas.generation() != generation) Collect(atlas, text, spans, settings);
    BreakLines(settings);
    Place(atlas, settings);
}

void TextLayout::Collect(GlyphAtlas& atlas, std::string_view text, std::span<const TextSpan> spans,
                         const TextLayoutSettings& settings) {
    items_.clear();
    const Font& font = atlas.font();
    size_t span = 0;
    int previousGlyph = -1;
    for (size_t pos = 0; pos < text.size();) {
        // Taken before Next moves `pos` on, because spans are matched against a character's first
        // byte.
        const auto byte = static_cast<uint32_t>(pos);
        char32_t cp = Utf8::Next(text, pos);
        while (span < spans.size() && spans[span].begin + spans[span].length <= byte) ++span;
        // The span cursor only moves forward, so spans must come sorted by `begin` and not
        // overlap. A span with begin 3 and length 2 covers bytes 3 and 4.
        const bool styled = span < spans.size() && spans[span].begin <= byte;
        const float size = styled && spans[span].size > 0.0f ? spans[span].size : settings.size;

        Item item{};
        item.codePoint = cp;
        item.sizePx = std::max(size * settings.scale, 0.0f);
        item.color = styled ? spans[span].color : settings.color;
        item.bold = styled && spans[span].bold;
        if (cp == '\n') {
            // Line breaks stay in the list: BreakLines cuts at them, and Place takes an empty
            // line's height from them. Resetting the previous glyph stops kerning across the
            // break.
            items_.push_back(item);
            previousGlyph = -1;
            continue;
        }
        if (cp < 0x20 && cp != '\t') continue;  // other control characters draw nothing

        const int raster = GlyphAtlas::RasterSize(item.sizePx);
        const GlyphAtlas::Glyph& g = atlas.Get(cp == '\t' ? U' ' : cp, raster);
        // Glyphs are rastered at whole sizes and scaled to the wanted one; a raster of 32 shown at
        // 30 pixels gives 0.9375.
        item.glyphScale = item.sizePx / static_cast<float>(raster);
        // A tab borrows the space glyph and is four of them wide: 32 pixels for an 8-pixel space.
        item.advance = g.advance * item.glyphScale * (cp == '\t' ? kSpacesPerTab : 1);
        item.offset = g.offset * item.glyphScale;
        item.ink = glm::vec2(g.size) * item.glyphScale;
        item.texel = g.texel;
        item.texelSize = g.size;
        // Kerning is known only once the next glyph is, so it is added to the item already stored.
        // Pairs of different sizes are left unkerned, as no single scale fits both.
        if (previousGlyph >= 0 && !items_.empty() && items_.back().sizePx == item.sizePx)
            items_.back().advance += static_cast<float>(font.Kerning(previousGlyph, g.index)) *
                                     font.ScaleForSize(item.sizePx);
        previousGlyph = g.index;
        items_.push_back(item);
    }
}

void TextLayout::BreakLines(const TextLayoutSettings& settings) {
    breaks_.clear();
    const auto n = static_cast<uint32_t>(items_.size());
    const bool wrap = settings.wrap && settings.width > 0.0f;
    // Trailing spaces are left out so that centred and right-aligned lines are placed by what is
    // visible.
    const auto widthOf = [&](uint32_t begin, uint32_t end) {
        while (end > begin && IsSpace(items_[end - 1].codePoint)) --end;
        float w = 0.0f;
        for (uint32_t i = begin; i < end; ++i) w += items_[i].advance;
        return w;
    };
    uint32_t begin = 0;
    uint32_t lastBreak = 0;  // where the line may end; 0 or begin: nowhere yet
    float x = 0.0f;
    for (uint32_t i = 0; i < n; ++i) {
        const Item& it = items_[i];
        if (it.codePoint == '\n') {
            // The line break item itself belongs to neither line.
            breaks_.push_back({begin, i, widthOf(begin, i)});
            begin = lastBreak = i + 1;
            x = 0.0f;
            continue;
        }
        // Spaces may hang past the edge; anything else that would leave the box moves on.
        if (wrap && i > begin && !IsSpace(it.codePoint) && x + it.advance > settings.width) {
            // Ends at the last allowed break, or right before this character when one word is
            // wider than the box. Take a width of 110, letters of 20 and a space of 10: in "aaaa
            // bbbb" the second b would reach 130, so the line ends after the space with width 80
            // and the first b moves down.
            const uint32_t end = lastBreak > begin ? lastBreak : i;
            breaks_.push_back({begin, end, widthOf(begin, end)});
            // Spaces at the start of the wrapped line are skipped, so it begins flush with the
            // edge.
            begin = end;
            while (begin < i && IsSpace(items_[begin].codePoint)) ++begin;
            lastBreak = begin;
            x = 0.0f;
            // Characters carried over to the new line are measured again; in the example above x
            // restarts at 20, for the first b.
            for (uint32_t j = begin; j < i; ++j) x += items_[j].advance;
        }
        x += it.advance;
        // The break lies after the character, so a space stays on the line it ends.
        if (IsSpace(it.codePoint) || IsCjk(it.codePoint)) lastBreak = i + 1;
    }
    // Runs even when nothing is left: empty text gives one empty line, and text ending in a line
    // break gives an empty last one.
    breaks_.push_back({begin, n, widthOf(begin, n)});
}

void TextLayout::Place(const GlyphAtlas& atlas, const TextLayoutSettings& settings) {
    quads_.clear();
    lines_.clear();
    const Font& font = atlas.font();
    const Font::VerticalMetrics& vm = font.verticalMetrics();

    // Line heights first: vertical alignment needs the whole block.
    float total = 0.0f;
    float widest = 0.0f;
    for (const Break& b : breaks_) {
        float em = 0.0f;
        // The largest size on a line sets its height, so mixed sizes share one baseline without
        // overlapping the next line.
        for (uint32_t i = b.begin; i < b.end; ++i) em = std::max(em, items_[i].sizePx);
        // An empty line keeps the height of its line break, or of the text's size.
        if (em <= 0.0f)
            em = b.end < items_.size() ? items_[b.end].sizePx : settings.size * settings.scale;
        const float s = font.ScaleForSize(em);
        TextLine line;
        line.width = b.width;
        line.height =
            static_cast<float>(vm.ascent - vm.descent + vm.lineGap) * s * settings.lineSpacing;
        line.baseline = static_cast<float>(vm.ascent) * s;  // below the line's top, for now
        lines_.push_back(line);
        total += line.height;
        widest = std::max(widest, b.width);
    }
    size_ = {widest, total};

    // y runs up, so lines are stacked downwards from `top`. A 40-pixel block centred in a
    // 100-pixel box starts at 70 and ends at 30.
    float top = settings.height;
    if (settings.verticalAlign == TextVerticalAlign::Middle)
        top = (settings.height + total) * 0.5f;
    else if (settings.verticalAlign == TextVerticalAlign::Bottom)
        top = total;

    for (size_t l = 0; l < lines_.size(); ++l) {
        TextLine& line = lines_[l];
        const Break& b = breaks_[l];
        // Until now the baseline held its distance below the line's top; this turns it into a
        // position in the box.
        line.baseline = top - line.baseline;
        top -= line.height;
        float pen = 0.0f;
        if (settings.align == TextAlign::Center)
            pen = (settings.width - line.width) * 0.5f;
        else if (settings.align == TextAlign::Right)
            pen = settings.width - line.width;
        line.firstQuad = static_cast<uint32_t>(quads_.size());
        for (uint32_t i = b.begin; i < b.end; ++i) {
            const Item& it = items_[i];
            // Glyphs without ink, such as spaces, only move the pen.
            if (it.texelSize.x > 0 && it.texelSize.y > 0) {
                GlyphQuad q;
                // The offset points at the ink's top-left corner, so the bottom lies one ink
                // height lower.
                q.min = {pen + it.offset.x, line.baseline + it.offset.y - it.ink.y};
                q.max = {q.min.x + it.ink.x, line.baseline + it.offset.y};
                q.texelMin = glm::vec2(it.texel);
                q.texelMax = glm::vec2(it.texel + it.texelSize);
                q.color = it.color;
                quads_.push_back(q);
                if (it.bold) {
                    // At least one pixel, or small text would look unchanged: 48-pixel text shifts
                    // by 2, 12-pixel text by 1. The advance is unaffected.
                    const float shift = std::max(1.0f, it.sizePx * kBoldOffsetPerEm);
                    q.min.x += shift;
                    q.max.x += shift;
                    quads_.push_back(q);
                }
            }
            pen += it.advance;
        }
        // Bold glyphs count twice here, so this is not a character count.
        line.quadCount = static_cast<uint32_t>(quads_.size()) - line.firstQuad;
    }
}

}  // namespace sw
