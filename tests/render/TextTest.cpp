#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "RenderFixture.h"
#include "engine/sdl/Font.h"
#include "engine/sdl/GlyphAtlas.h"
#include "engine/sdl/TextLayout.h"
#include "engine/sdl/Utf8.h"

namespace {

std::shared_ptr<sw::Font> DefaultFont() {
    std::string error;
    static std::shared_ptr<sw::Font> font = sw::Font::Load(sw::Font::kDefaultPath, 0, error);
    EXPECT_TRUE(font) << error;
    return font;
}

TEST(Utf8Test, DecodesAndReplacesMalformedSequences) {
    struct Case {
        std::string text;
        std::u32string expected;
    };
    const Case cases[] = {
        {"A\xC3\xA9", U"A\u00E9"},
        {"\xE4\xB8\x89\xE6\x98\x8E\xE6\xB2\xBB", U"三明治"},
        {"\xF0\x9F\x8D\x9E", U"\U0001F35E"},
        {"\x80x", U"\uFFFDx"},                              // stray continuation byte
        {"\xE4\xB8", U"\uFFFD\uFFFD"},                      // truncated at the end
        {"\xC0\xAF", U"\uFFFD\uFFFD"},                      // overlong '/'
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},            // surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
    };
    for (const Case& c : cases) {
        std::u32string decoded;
        for (size_t pos = 0; pos < c.text.size();) decoded.push_back(sw::Utf8::Next(c.text, pos));
        EXPECT_EQ(decoded, c.expected) << c.text;
    }
}

TEST(FontTest, MissingFileAndFaceAreClearErrors) {
    std::string error;
    EXPECT_FALSE(sw::Font::Load("/nonexistent/font.ttf", 0, error));
    EXPECT_EQ(error, "Font: cannot read /nonexistent/font.ttf");
    EXPECT_FALSE(sw::Font::Load(sw::Font::kDefaultPath, 99, error));
    EXPECT_NE(error.find("has no face 99"), std::string::npos) << error;
    // The file is mapped: nothing to map, or a folder, is no font either.
    EXPECT_FALSE(sw::Font::Load(std::filesystem::temp_directory_path().string(), 0, error));
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
    for (const std::string& bytes : {std::string(), std::string("ttcf\0\1\0\0\0\0\0\7", 12)}) {
        TempFile file("not-a-font.ttf");
        std::ofstream(file.str(), std::ios::binary) << bytes;
        EXPECT_FALSE(sw::Font::Load(file.str(), 0, error)) << bytes.size() << " bytes";
        EXPECT_NE(error.find("has no face 0"), std::string::npos) << error;
    }
}

TEST(TextLayoutTest, LaysOutMixedCjkAndLatinWithRealMetrics) {
    sw::GlyphAtlas atlas(DefaultFont());
    sw::TextLayout layout;
    const std::string text = "三明治 Sandwich";
    sw::TextLayoutSettings settings;
    settings.size = 32.0f;
    layout.Layout(atlas, text, {}, settings);

    ASSERT_EQ(layout.lines().size(), 1u);
    // Every character but the space has ink: 3 ideographs and 8 letters.
    ASSERT_EQ(layout.quads().size(), 11u);
    for (const sw::GlyphQuad& q : layout.quads()) {
        EXPECT_GT(q.max.x - q.min.x, 0.0f);
        EXPECT_GT(q.max.y - q.min.y, 0.0f);
        EXPECT_GT(q.texelMax.x, q.texelMin.x);
    }
    // Ideographs are full-width, Latin letters narrower; the line reads left to right.
    const auto width = [&](size_t i) { return layout.quads()[i].max.x - layout.quads()[i].min.x; };
    EXPECT_GT(width(0), width(4));
    for (size_t i = 1; i < layout.quads().size(); ++i)
        EXPECT_GT(layout.quads()[i].min.x, layout.quads()[i - 1].min.x);
    EXPECT_GT(layout.size().x, 3 * 32.0f * 0.9f);
    EXPECT_GT(layout.size().y, 32.0f);
    EXPECT_EQ(atlas.glyphCount(), 12u);  // the space is a glyph too

    // Twice the size: about twice as wide, from glyphs rasterised at the new size.
    const float width32 = layout.size().x;
    settings.size = 64.0f;
    layout.Layout(atlas, text, {}, settings);
    EXPECT_NEAR(layout.size().x, 2 * width32, width32 * 0.05f);
    EXPECT_EQ(atlas.glyphCount(), 24u);
}

TEST(TextLayoutTest, SpansSetColourAndSizeByByteRange) {
    sw::GlyphAtlas atlas(DefaultFont());
    sw::TextLayout layout;
    const std::string text = "ab\xE4\xB8\x89";  // "ab三"
    const sw::Color red{1, 0, 0, 1};
    const sw::TextSpan spans[] = {{1, 4, red, 72.0f, false}};  // "b三" large and red
    sw::TextLayoutSettings settings;
    settings.size = 24.0f;
    layout.Layout(atlas, text, spans, settings);
    ASSERT_EQ(layout.quads().size(), 3u);
    EXPECT_EQ(layout.quads()[0].color, sw::Color::White());
    EXPECT_EQ(layout.quads()[1].color, red);
    EXPECT_EQ(layout.quads()[2].color, red);
    EXPECT_GT(layout.quads()[2].max.y - layout.quads()[2].min.y, 40.0f);
    // The line is as tall as its largest glyphs.
    EXPECT_GT(layout.lines()[0].height, 72.0f);
}

TEST(TextLayoutTest, WrapsAtSpacesOrBetweenIdeographsAndAligns) {
    sw::GlyphAtlas atlas(DefaultFont());
    sw::TextLayout layout;
    sw::TextLayoutSettings settings;
    settings.size = 20.0f;
    settings.width = 150.0f;
    settings.height = 400.0f;
    settings.align = sw::TextAlign::Center;

    layout.Layout(atlas, "one two three four five", {}, settings);
    ASSERT_GE(layout.lines().size(), 2u);
    for (const sw::TextLine& line : layout.lines()) {
        EXPECT_LE(line.width, settings.width);
        // Centred: the ink of each line sits in the middle of the box.
        const sw::GlyphQuad& first = layout.quads()[line.firstQuad];
        const sw::GlyphQuad& last = layout.quads()[line.firstQuad + line.quadCount - 1];
        EXPECT_NEAR((first.min.x + last.max.x) * 0.5f, 75.0f, 6.0f);
    }
    // Top alignment: the first line starts at the top of the box, lines go down.
    const sw::TextLine& top = layout.lines()[0];
    EXPECT_LT(top.baseline, 400.0f);
    EXPECT_GT(top.baseline, 400.0f - top.height);
    for (const sw::GlyphQuad& q : layout.quads()) EXPECT_LE(q.max.y, 400.0f);
    EXPECT_LT(layout.lines()[1].baseline, layout.lines()[0].baseline);

    // Ideographs need no spaces to break; explicit breaks always apply.
    layout.Layout(atlas, "三明治三明治三明治三明治\n三", {}, settings);
    ASSERT_EQ(layout.lines().size(), 3u);
    EXPECT_EQ(layout.lines()[0].quadCount, 7u);  // 7 × 20 px fits 150 px, 8 does not
    EXPECT_EQ(layout.lines()[2].quadCount, 1u);

    settings.wrap = false;
    layout.Layout(atlas, "one two three four five", {}, settings);
    EXPECT_EQ(layout.lines().size(), 1u);
}

TEST(GlyphAtlasTest, GrowsWhenFullAndKeepsEarlierGlyphs) {
    sw::GlyphAtlas atlas(DefaultFont(), 64);
    const sw::GlyphAtlas::Glyph first = atlas.Get(U'三', 48);
    for (char32_t c = U'一'; c < U'一' + 40; ++c) atlas.Get(c, 48);
    EXPECT_GT(atlas.size().y, 64);
    EXPECT_EQ(atlas.generation(), 0u);
    const sw::GlyphAtlas::Glyph again = atlas.Get(U'三', 48);
    EXPECT_EQ(again.texel, first.texel);
    // The bitmap still holds its ink where it was placed.
    int ink = 0;
    for (int y = 0; y < first.size.y; ++y)
        for (int x = 0; x < first.size.x; ++x)
            ink += atlas.pixels()[static_cast<size_t>(first.texel.y + y) * atlas.size().x +
                                  first.texel.x + x];
    EXPECT_GT(ink, 0);
}

}  // namespace
