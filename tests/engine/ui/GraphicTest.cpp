/*
 * Checks what graphics hand on for drawing: the alpha inherited from canvas groups, the final
 * tint, the filled part of an image, and the runs that rich text is split into. The group and fade
 * tests use the fixture's canvas, and only the fade test steps frames, because tweens need time.
 * The image and text tests need just an Engine and one object, and the parser test calls a plain
 * function with no engine at all. Setters are followed directly by reads, so derived values must
 * be up to date without a frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace {

using uitest::UiFixture;

TEST_F(UiFixture, GroupAlphaMultipliesDownTheTree) {
    sw::GameObject* outer = Element("Outer", canvasObject, {0, 0}, {100, 100})->gameObject();
    sw::GameObject* inner = Element("Inner", outer, {0, 0}, {100, 100})->gameObject();
    sw::Image* image = inner->AddComponent<sw::Image>();
    image->SetColor({1, 0.5f, 1, 0.8f});
    auto* g1 = outer->AddComponent<sw::CanvasGroup>();
    auto* g2 = inner->AddComponent<sw::CanvasGroup>();
    g1->SetAlpha(0.5f);
    g2->SetAlpha(1.5f);  // clamped
    EXPECT_EQ(g2->alpha(), 1.0f);
    g2->SetAlpha(0.5f);

    std::vector<sw::Canvas::DrawItem> list;
    canvas->CollectDrawList(list);
    // The canvas holds a single graphic; bare rects and groups add no draw items.
    ASSERT_EQ(list.size(), 1u);
    // Only the groups count here, 0.5 x 0.5; the image's own alpha of 0.8 comes in later through
    // DrawColor.
    EXPECT_FLOAT_EQ(list[0].alpha, 0.25f);
    EXPECT_FLOAT_EQ(sw::CanvasGroup::EffectiveState(inner).alpha, 0.25f);
    image->SetCrossFadeColor({0.5f, 1, 1, 1});
    // Image colour, cross-fade colour and group alpha are multiplied. Red is 1 x 0.5, green 0.5 x
    // 1, and alpha 0.8 x 1 x 0.25 = 0.2.
    const sw::Color drawn = image->DrawColor(list[0].alpha);
    EXPECT_FLOAT_EQ(drawn.r, 0.5f);
    EXPECT_FLOAT_EQ(drawn.g, 0.5f);
    EXPECT_FLOAT_EQ(drawn.a, 0.2f);

    g2->SetIgnoreParentGroups(true);
    EXPECT_FLOAT_EQ(sw::CanvasGroup::EffectiveState(inner).alpha, 0.5f);
    // The value stays 0.5 but now has another source: with the inner group disabled its ignore
    // flag no longer counts either, so the outer group's 0.5 applies.
    g2->SetEnabled(false);  // a disabled group counts for nothing
    EXPECT_FLOAT_EQ(sw::CanvasGroup::EffectiveState(inner).alpha, 0.5f);
    g1->SetEnabled(false);
    EXPECT_FLOAT_EQ(sw::CanvasGroup::EffectiveState(inner).alpha, 1.0f);
}

TEST_F(UiFixture, FadeTweensDriveGroupsAndGraphics) {
    sw::GameObject* panel = Element("Panel", canvasObject, {0, 0}, {100, 100})->gameObject();
    auto* group = panel->AddComponent<sw::CanvasGroup>();
    auto* image = panel->AddComponent<sw::Image>();
    sw::Tweens::Fade(group, 0.0f, 0.2f);
    sw::Tweens::Fade(image, 0.5f, 0.2f);
    // The fades last 0.2 seconds, which is 12 frames. After 6 the group must be strictly between
    // its ends; after 16 both values must have landed exactly on their targets.
    engine.StepFrames(6, uitest::kDt);
    EXPECT_GT(group->alpha(), 0.0f);
    EXPECT_LT(group->alpha(), 1.0f);
    engine.StepFrames(10, uitest::kDt);
    EXPECT_EQ(group->alpha(), 0.0f);
    EXPECT_EQ(image->color().a, 0.5f);
}

// One fill setting and the part of the full rect it should leave. Origin 0 is left or bottom, and
// 1 is right or top.
struct FillCase {
    sw::FillMethod method;
    int origin;
    float amount;
    sw::Rect want;
};

TEST(Image, FillCutsTheRectFromItsOrigin) {
    sw::Engine engine;
    auto* image = sw::GameObject::Create("I")->AddComponent<sw::Image>();
    const sw::Rect full{10, 20, 100, 50};
    EXPECT_EQ(image->FilledRect(full), full);  // simple images draw whole
    image->SetType(sw::ImageType::Filled);
    // The rect keeps its edge at the origin. A quarter from the right is 25 wide and starts at 10
    // + 100 - 25 = 85; half from the top starts at 20 + 50 - 25 = 45. Amounts are clamped to 0 and
    // 1, so -1 leaves a rect of zero width. A radial fill does not cut the rect, whatever its
    // amount.
    const FillCase cases[] = {
        {sw::FillMethod::Horizontal, 0, 0.25f, {10, 20, 25, 50}},
        {sw::FillMethod::Horizontal, 1, 0.25f, {85, 20, 25, 50}},
        {sw::FillMethod::Vertical, 0, 0.5f, {10, 20, 100, 25}},
        {sw::FillMethod::Vertical, 1, 0.5f, {10, 45, 100, 25}},
        {sw::FillMethod::Vertical, 7, 0.5f, {10, 20, 100, 25}},  // no such origin: bottom
        {sw::FillMethod::Horizontal, 0, 2.0f, {10, 20, 100, 50}},
        {sw::FillMethod::Horizontal, 0, -1.0f, {10, 20, 0, 50}},
        {sw::FillMethod::Radial360, 2, 0.3f, {10, 20, 100, 50}},
    };
    for (const auto& c : cases) {
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillAmount(c.amount);
        EXPECT_EQ(image->FilledRect(full), c.want)
            << static_cast<int>(c.method) << " " << c.origin << " " << c.amount;
    }
}

// An expected run, holding the text it covers instead of its offsets, so the cases stay readable.
struct RunWant {
    std::string text;
    sw::Color color;
    float size;
    bool bold;
};

struct RichCase {
    const char* source;
    std::string plain;
    std::vector<RunWant> runs;
};

TEST(RichText, ParsesColourBoldAndSizeIntoRuns) {
    const sw::Color base = sw::Color::White();
    const sw::Color red{1, 0, 0, 1};
    // The last hex pair is alpha: 80 is 128 of 255.
    const sw::Color halfBlue{0, 0, 1, 128.0f / 255.0f};
    const RichCase cases[] = {
        {"plain", "plain", {{"plain", base, 36, false}}},
        {"", "", {}},
        {"Lv.<color=#FF0000>12</color>",
         "Lv.12",
         {{"Lv.", base, 36, false}, {"12", red, 36, false}}},
        {"<b>A<size=20>b</size></b>c",
         "Abc",
         {{"A", base, 36, true}, {"b", base, 20, true}, {"c", base, 36, false}}},
        {"<COLOR=\"#0000ff80\">x</Color>", "x", {{"x", halfBlue, 36, false}}},
        // Nesting returns to the outer style.
        {"<color=#ff0000>a<color=#0000ff>b</color>c</color>",
         "abc",
         {{"a", red, 36, false}, {"b", {0, 0, 1, 1}, 36, false}, {"c", red, 36, false}}},
        // Unclosed tags run to the end; UTF-8 passes through.
        {"<b>\xE9\x87\x91\xE5\xB8\x81",
         "\xE9\x87\x91\xE5\xB8\x81",
         {{"\xE9\x87\x91\xE5\xB8\x81", base, 36, true}}},
        // Not markup: kept as text.
        {"a < b > c", "a < b > c", {{"a < b > c", base, 36, false}}},
        {"<i>x</i>", "<i>x</i>", {{"<i>x</i>", base, 36, false}}},
        {"<color=#GG0000>x", "<color=#GG0000>x", {{"<color=#GG0000>x", base, 36, false}}},
        {"<size=-3>x", "<size=-3>x", {{"<size=-3>x", base, 36, false}}},
        {"x</b>", "x</b>", {{"x</b>", base, 36, false}}},
        {"<<b>x", "<x", {{"<", base, 36, false}, {"x", base, 36, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        std::string plain;
        std::vector<sw::TextRun> runs;
        sw::RichText::Parse(c.source, base, 36, true, plain, runs);
        EXPECT_EQ(plain, c.plain);
        // A wrong count must stop the test here, since the loop below indexes both lists with the
        // same `i`.
        ASSERT_EQ(runs.size(), c.runs.size());
        for (size_t i = 0; i < runs.size(); ++i) {
            // `begin` and `length` are byte offsets into the plain text, not into the source with
            // its tags. The two characters of the UTF-8 case therefore form one run of six bytes.
            EXPECT_EQ(plain.substr(runs[i].begin, runs[i].length), c.runs[i].text);
            EXPECT_EQ(runs[i].color, c.runs[i].color);
            EXPECT_EQ(runs[i].size, c.runs[i].size);
            EXPECT_EQ(runs[i].bold, c.runs[i].bold);
        }
    }
}

TEST(Text, LabelReparsesWhenItsTextOrStyleChanges) {
    sw::Engine engine;
    auto* label = sw::GameObject::Create("L")->AddComponent<sw::Text>();
    label->SetText("<b>7</b>");
    EXPECT_EQ(label->plainText(), "7");
    ASSERT_EQ(label->runs().size(), 1u);
    EXPECT_TRUE(label->runs()[0].bold);
    // Colour and size are the base style of the runs, so changing them must rebuild runs that were
    // already read.
    label->SetColor({0, 1, 0, 1});
    label->SetFontSize(12);
    EXPECT_EQ(label->runs()[0].color, sw::Color(0, 1, 0, 1));
    EXPECT_EQ(label->runs()[0].size, 12.0f);
    label->SetRichText(false);
    EXPECT_EQ(label->plainText(), "<b>7</b>");
}

}  // namespace
