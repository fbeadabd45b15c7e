/*
 * Checks that sprites get the right pixels, whether drawn by a code callback, copied from a buffer
 * or described in JSON. Files written to a test asset folder are loaded by name through
 * SpriteLibrary, then judged by single pixels or by the share of the image they cover. Pixel rows
 * count from the top throughout. The last test covers the order in which the library looks for a
 * name, and the ContentError it throws for a bad description.
 */
#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "engine/render/SpriteLibrary.h"
#include "support/AssetFolder.h"

namespace {

using sw::Color;
using sw::Sprite;
using sw::SpriteLibrary;

// Gives the fraction of pixels more than half opaque, so a soft edge pixel counts as wholly in or
// wholly out. The sprite must have at least one pixel, as the count is divided by the area.
float Coverage(const Sprite& s) {
    int covered = 0;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) covered += s.GetPixel(x, y).a > 0.5f ? 1 : 0;
    return static_cast<float>(covered) / static_cast<float>(s.width() * s.height());
}

// The default tolerance is one and a half 8-bit steps, which lets a channel be one level off
// through rounding but not two.
void ExpectColor(const Color& got, const Color& want, float tolerance = 1.5f / 255.0f) {
    EXPECT_NEAR(got.r, want.r, tolerance);
    EXPECT_NEAR(got.g, want.g, tolerance);
    EXPECT_NEAR(got.b, want.b, tolerance);
    EXPECT_NEAR(got.a, want.a, tolerance);
}

TEST(Sprite, CodeSpritesMakeTheirPixelsOnFirstUseRowsFromTheTop) {
    int calls = 0;
    // The callback counts its own calls: nothing is drawn at construction, the first read of
    // pixels() draws all 4 * 2 = 8 pixels, and later reads reuse them.
    Sprite s("Split", 4, 2, [&](int, int y) {
        ++calls;
        return y == 0 ? Color(1, 0, 0, 1) : Color(0, 0, 1, 0.5f);
    });
    EXPECT_FALSE(s.isGenerated());
    EXPECT_EQ(calls, 0);
    ASSERT_EQ(s.pixels().size(), 4u * 2u * 4u);
    EXPECT_EQ(calls, 8);
    s.pixels();
    EXPECT_EQ(calls, 8);
    EXPECT_EQ(s.pixels()[0], 255);                // top row red
    // A row takes 4 pixels of 4 bytes, so byte 16 starts the second row, and offsets 2 and 3 are
    // its blue and alpha. Alpha 0.5 * 255 = 127.5 is stored as 128.
    EXPECT_EQ(s.pixels()[4 * 4 + 2], 255);        // second row blue
    EXPECT_EQ(s.pixels()[4 * 4 + 3], 128);        // at half alpha
    EXPECT_EQ(s.GetPixel(9, 0), Color::Clear());  // outside reads as clear

    // The four bytes given fill just pixel (0, 0); the other 12 of the 16 are padding.
    auto raw = Sprite::FromPixels("Raw", 2, 2, {255, 255, 255, 255});
    EXPECT_EQ(raw->pixels().size(), 16u);  // short buffers are padded transparent
    EXPECT_EQ(raw->GetPixel(1, 1), Color::Clear());
}

TEST(Sprite, DescriptionsDrawShapesGradientsAndLayers) {
    sw::test::AssetFolder assets;
    assets.Write("sprites/Button.json", R"({"width":64,"height":32,"border":[12,12,12,12],
        "shape":"roundedRect","radius":12,"color":"#FF0000"})");
    assets.Write("sprites/Sky.json", R"({"width":4,"height":64,"gradient":"vertical",
        "color":[0,0,1,1],"color2":[1,1,1,1]})");
    assets.Write("sprites/Medal.json", R"({"width":64,"height":64,"layers":[
        {"shape":"circle","color":"#FFD700"},
        {"shape":"star","color":"#FFFFFF","size":[0.6,0.6]}]})");

    const auto button = SpriteLibrary::Load("Button");
    EXPECT_EQ(button->width(), 64);
    EXPECT_EQ(button->border, glm::vec4(12.0f));
    EXPECT_FALSE(button->isGenerated());
    ExpectColor(button->GetPixel(32, 16), {1, 0, 0, 1});
    EXPECT_EQ(button->GetPixel(0, 0).a, 0.0f);           // rounded corner
    ExpectColor(button->GetPixel(32, 0), {1, 0, 0, 1});  // straight edge is full
    EXPECT_EQ(SpriteLibrary::Load("Button"), button);

    // Vertical gradients run bottom (color) to top (color2); rows count from the top.
    const auto sky = SpriteLibrary::Load("Sky");
    // The tolerance is wider here because the centre of an edge row lies 0.5 / 64, about 0.008,
    // along the gradient, which is already more than the default allows.
    ExpectColor(sky->GetPixel(1, 63), {0, 0, 1, 1}, 0.02f);
    ExpectColor(sky->GetPixel(1, 0), {1, 1, 1, 1}, 0.02f);
    EXPECT_NEAR(sky->GetPixel(1, 32).r, 0.5f, 0.03f);

    const auto medal = SpriteLibrary::Load("Medal");
    ExpectColor(medal->GetPixel(32, 32), {1, 1, 1, 1});              // star over the disc
    // Gold's green channel is D7, or 215 / 255 = 0.843. A star 0.6 of 64 pixels high spans about
    // 38 rows in the middle, so row 60 shows the disc alone.
    ExpectColor(medal->GetPixel(32, 60), {1, 0.843f, 0, 1}, 0.01f);  // disc near its top
    EXPECT_EQ(medal->GetPixel(1, 1).a, 0.0f);                        // outside the disc
    ExpectColor(medal->GetPixel(32, 20), {1, 1, 1, 1});              // the star's upper point
}

TEST(Sprite, EveryIconShapeDrawsAPartialShape) {
    sw::test::AssetFolder assets;
    // Walks the enum's own name table, so a newly added shape is tested without a change here.
    for (const auto& [name, value] : sw::EnumNames<sw::SpriteShape>::Values()) {
        SCOPED_TRACE(name);
        assets.Write(std::string("sprites/") + name + ".json",
                     std::string(R"({"width":48,"height":48,"shape":")") + name + "\"}");
        const auto s = SpriteLibrary::Load(name);
        const float c = Coverage(*s);
        // These two fill the whole square when no radius is given. Exact comparison works because
        // the covered count then equals the area.
        if (value == sw::SpriteShape::Solid || value == sw::SpriteShape::RoundedRect) {
            EXPECT_EQ(c, 1.0f);
        } else {
            EXPECT_GT(c, 0.05f);
            EXPECT_LT(c, 0.95f);
        }
    }
}

// A regular polygon's corner points up; its area is the polygon's share of the square.
TEST(Sprite, PolygonsHaveTheirSidesAndAreas) {
    // For n sides the share is n / 8 * sin(360° / n): 4 sides give 0.5 * 1 = 0.5, and 6 give 0.75
    // * 0.866 = 0.6495.
    sw::test::AssetFolder assets;
    struct Case {
        int sides;
        float area;  // of the circumscribed circle's square
    };
    for (const Case& c : {Case{3, 0.3248f}, Case{4, 0.5f}, Case{6, 0.6495f}, Case{8, 0.7071f}}) {
        SCOPED_TRACE(c.sides);
        const std::string name = "polygon" + std::to_string(c.sides);
        assets.Write("sprites/" + name + ".json",
                     R"({"width":96,"height":96,"shape":"polygon","sides":)" +
                         std::to_string(c.sides) + "}");
        const auto s = SpriteLibrary::Load(name);
        EXPECT_NEAR(Coverage(*s), c.area, 0.02f);
        // Near the top even the triangle is only a few pixels wide, so this would fail if the
        // polygon were turned or off centre.
        EXPECT_GT(s->GetPixel(48, 4).a, 0.5f) << "a corner at the top";
    }
}

TEST(Sprite, RegisteredSpritesWinAndBadAssetsAreErrors) {
    sw::test::AssetFolder assets;
    assets.Write("sprites/White.json", R"({"width":2,"height":2,"color":"#000000"})");
    // The registered sprite is 1 pixel wide and the file's is 2, so the width alone tells which
    // one Load found.
    SpriteLibrary::Register(
        std::make_shared<Sprite>("White", 1, 1, [](int, int) { return Color::White(); }));
    EXPECT_EQ(SpriteLibrary::Load("White")->width(), 1);
    SpriteLibrary::Unregister("White");
    EXPECT_EQ(SpriteLibrary::Load("White")->width(), 2);

    // Borders of 5 and 5 add up to 10 on an 8 pixel sprite. The last case shows that a sprite with
    // layers takes its shapes from them and refuses one at the top level.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"width":0})", "width and height must be 1 to 2048"},
        {R"({"width":100000,"height":100000})", "width and height must be 1 to 2048"},
        {R"({"width":8,"height":8,"border":[5,0,5,0]})", "/border: the border must be within"},
        {R"({"shape":"hexagon"})", "/shape: unknown value \"hexagon\""},
        {R"({"layers":[{"shape":"circle","colour":"#fff"}]})", "/layers/0/colour: unknown field"},
        {R"({"layers":[],"shape":"circle"})", "/shape: unknown field \"shape\" of a sprite"},
    };
    for (const auto& [json, expected] : cases) {
        SCOPED_TRACE(json);
        assets.Write("sprites/Bad.json", json);
        try {
            SpriteLibrary::Load("Bad");
            // Reached only if Load did not throw; without it a description wrongly accepted would
            // pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const sw::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find("sprites/Bad.json"), std::string::npos);
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
        }
    }
    EXPECT_FALSE(SpriteLibrary::Exists("Missing"));
}

}  // namespace
