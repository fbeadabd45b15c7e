/*
 * Checks how RectTransform turns anchors, pivot, size and position into local and screen
 * rectangles, and how the canvas scale enters into it. Screen coordinates start at the bottom left
 * with y upwards, and the usual screen is 1080 x 1920 with its centre at (540, 960). Later tests
 * cover the link with the plain Transform, which works both ways: layout writes local positions,
 * and a position set from outside becomes an anchored one. Some of them need a Frame() before the
 * Transform shows the new layout.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"

namespace {

using uitest::UiFixture;

void ExpectRect(const sw::Rect& got, const sw::Rect& want, float eps = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.width, want.width, eps);
    EXPECT_NEAR(got.height, want.height, eps);
}

// One screen size and scaling setup, with the pixels per canvas unit it should give.
struct ScaleCase {
    int width, height;
    sw::CanvasScaleMode mode;
    float match;
    float scale;
};

TEST_F(UiFixture, CanvasScaleFollowsScreenAndMatchFactor) {
    // Scales are relative to 1080 x 1920. At 1080 x 2340 the width ratio is 1 and the height ratio
    // 2340 / 1920 = 1.21875; match 0 takes the first, 1 the second, and 0.5 their geometric mean.
    // At 2160 x 1920 the ratios are 2 and 1, giving the root of 2. An empty screen falls back to
    // 1.
    const ScaleCase cases[] = {
        {1080, 1920, sw::CanvasScaleMode::ScaleWithScreenSize, 0.0f, 1.0f},
        {540, 960, sw::CanvasScaleMode::ScaleWithScreenSize, 0.0f, 0.5f},
        {1080, 2340, sw::CanvasScaleMode::ScaleWithScreenSize, 0.0f, 1.0f},
        {1080, 2340, sw::CanvasScaleMode::ScaleWithScreenSize, 1.0f, 1.21875f},
        {1080, 2340, sw::CanvasScaleMode::ScaleWithScreenSize, 0.5f, std::sqrt(1.21875f)},
        {2160, 1920, sw::CanvasScaleMode::ScaleWithScreenSize, 0.5f, std::sqrt(2.0f)},
        {800, 600, sw::CanvasScaleMode::ConstantPixelSize, 0.0f, 2.0f},
        {0, 0, sw::CanvasScaleMode::ScaleWithScreenSize, 0.0f, 1.0f},  // minimised window
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        device.SetScreenSize(c.width, c.height);
        canvas->SetUiScaleMode(c.mode);
        canvas->SetMatchWidthOrHeight(c.match);
        // Set in every case, though just the ConstantPixelSize one may use it; elsewhere a scale
        // of 2 would show that the mode was ignored.
        canvas->SetConstantScaleFactor(2.0f);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
        const glm::vec2 size = canvas->size();
        // The canvas covers the whole screen in its own units: at scale 1.21875, 2340 pixels are
        // 1920 units high.
        EXPECT_NEAR(size.x * c.scale, static_cast<float>(c.width), 1e-2f);
        EXPECT_NEAR(size.y * c.scale, static_cast<float>(c.height), 1e-2f);
    }
}

// Inputs of one layout with both results. The local rectangle is measured from the pivot, so its
// corner is minus pivot times size; the screen one starts at its lower left corner.
struct LayoutCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    sw::Rect local;   // rect()
    sw::Rect screen;  // screenRect()
};

// The parent is 400 x 200 in the middle of the screen: (340, 860) to (740, 1060).
TEST_F(UiFixture, RectFollowsAnchorsPivotAndStretch) {
    // Size is the anchor span plus sizeDelta: with margins, 400 - 20 = 380 by 200 - 40 = 160. For
    // the centred case the anchor is (540, 960), the pivot lands on (550, 980), and taking off
    // half the size gives the corner (500, 955). For the top strip the anchors have no height, so
    // sizeDelta alone makes it 30 high.
    const LayoutCase cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {10, 20},
         {100, 50},
         {-50, -25, 100, 50},
         {500, 955, 100, 50}},
        {"bottom-left corner",
         {0, 0},
         {0, 0},
         {0, 0},
         {0, 0},
         {100, 50},
         {0, 0, 100, 50},
         {340, 860, 100, 50}},
        {"top-right inset",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -10},
         {100, 50},
         {-100, -50, 100, 50},
         {630, 1000, 100, 50}},
        {"stretch with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -40},
         {-190, -80, 380, 160},
         {350, 880, 380, 160}},
        {"top strip",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, 0},
         {0, 30},
         {-200, -30, 400, 30},
         {340, 1030, 400, 30}},
        {"stretch, pivot low",
         {0, 0},
         {1, 1},
         {0, 0},
         {5, 5},
         {0, 0},
         {0, 0, 400, 200},
         {345, 865, 400, 200}},
    };
    sw::RectTransform* parent = Element("Parent", canvasObject, {0, 0}, {400, 200});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sw::GameObject* go = sw::GameObject::Create(c.name, parent->transform());
        auto* rt = go->AddComponent<sw::RectTransform>();
        rt->SetAnchorMin(c.anchorMin);
        rt->SetAnchorMax(c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchoredPosition);
        ExpectRect(rt->rect(), c.local);
        ExpectRect(rt->screenRect(), c.screen);
        EXPECT_TRUE(rt->ContainsScreenPoint(c.screen.center()));
        // One pixel beyond the upper right corner on both axes, which pins the far edge as well as
        // the centre.
        EXPECT_FALSE(rt->ContainsScreenPoint(c.screen.max() + glm::vec2(1, 1)));
    }
}

TEST_F(UiFixture, OffsetsSetTheEdgesOfAStretchedRect) {
    sw::RectTransform* parent = Element("Parent", canvasObject, {0, 0}, {400, 200});
    sw::RectTransform* rt = Element("Child", parent->gameObject(), {0, 0}, {0, 0});
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    // Offsets run from the anchors to the edges. The left and bottom become 340 + 10 = 350 and 860
    // + 20 = 880, the right and top 740 - 30 = 710 and 1060 - 40 = 1020, so the size is 360 x 140.
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    ExpectRect(rt->screenRect(), {350, 880, 360, 140});
    EXPECT_EQ(rt->offsetMin(), glm::vec2(10, 20));
    EXPECT_EQ(rt->offsetMax(), glm::vec2(-30, -40));
    // The anchors already span 400, so reaching a width of 100 takes a negative size delta; the
    // width asked for is the final one, not an addition.
    rt->SetSizeWithCurrentAnchors(sw::RectAxis::Horizontal, 100);
    EXPECT_NEAR(rt->rect().width, 100, 1e-4f);
}

TEST_F(UiFixture, ScaleAndRotationOfTheTransformApply) {
    sw::RectTransform* parent = Element("Parent", canvasObject, {100, 0}, {400, 200});
    sw::RectTransform* child = Element("Child", parent->gameObject(), {50, 0}, {100, 50});
    // Child centre at screen (540 + 100 + 50, 960) = (690, 960).
    ExpectRect(child->screenRect(), {640, 935, 100, 50});
    // Growth is around the pivot in the middle: the width of 200 reaches 100 to each side of 690,
    // so the left edge is 590.
    child->transform()->SetLocalScale({2, 2, 1});
    ExpectRect(child->screenRect(), {590, 910, 200, 100});
    // The parent's scale moves and grows the child around the parent's pivot.
    child->transform()->SetLocalScale({1, 1, 1});
    // The child's offset of 50 halves too, so its centre moves from 690 to 640 + 25 = 665, and its
    // width of 50 starts at 640.
    parent->transform()->SetLocalScale({0.5f, 0.5f, 1});
    ExpectRect(child->screenRect(), {640, 947.5f, 50, 25});
    parent->transform()->SetLocalScale({1, 1, 1});
    // A quarter turn makes the wide child tall.
    child->transform()->SetLocalEulerAngles({0, 0, 90});
    ExpectRect(child->screenRect(), {665, 910, 50, 100});
    // Both points are 40 from the centre. After the turn the half height is 50 and the half width
    // 25, so the upper point is inside and the one to the right is not; without the turn it would
    // be the reverse.
    EXPECT_TRUE(child->ContainsScreenPoint({690, 1000}));
    EXPECT_FALSE(child->ContainsScreenPoint({730, 960}));
    // Squashed flat: nothing is inside.
    child->transform()->SetLocalScale({0, 1, 1});
    EXPECT_FALSE(child->ContainsScreenPoint({690, 960}));
}

TEST_F(UiFixture, ReferenceUnitsScaleToASmallerScreen) {
    // Half the reference in both directions, so the scale is 0.5 for any match factor. The centre
    // is (270, 480), and the offset of 100 units becomes 50 pixels.
    device.SetScreenSize(540, 960);
    sw::RectTransform* rt = Element("A", canvasObject, {100, 0}, {200, 100});
    ExpectRect(rt->screenRect(), {270, 455, 100, 50});
}

TEST_F(UiFixture, LayoutDrivesTheTransformAndTakesOverOutsideMoves) {
    sw::RectTransform* parent = Element("Parent", canvasObject, {0, 0}, {400, 200});
    sw::RectTransform* rt = Element("Child", parent->gameObject(), {0, 0}, {50, 50});
    rt->SetAnchorMin({1, 0.5f});
    rt->SetAnchorMax({1, 0.5f});
    rt->SetAnchoredPosition({-30, 0});
    // The local position is measured from the parent's pivot in its middle. The right edge is at
    // 200, and 30 back from it is 170.
    EXPECT_EQ(rt->transform()->localPosition(), glm::vec3(170, 0, 0));

    // A tween moving the Transform is an anchored position from now on.
    rt->transform()->SetLocalPosition({150, 10, 0});
    // The same right edge at 200 turns a local x of 150 into 150 - 200 = -50.
    EXPECT_EQ(rt->anchoredPosition(), glm::vec2(-50, 10));

    // The parent grows: the child stays at its anchor, the Transform follows at frame end.
    parent->SetSizeDelta({600, 200});
    Frame();
    // The wider parent has its right edge at 300, so the kept offset of -50 now gives 250.
    EXPECT_EQ(rt->transform()->localPosition(), glm::vec3(250, 10, 0));
    EXPECT_EQ(rt->anchoredPosition(), glm::vec2(-50, 10));
}

// The frame-end layout runs only when something that places an element changed; each kind
// of change must still reach the Transforms, with nobody reading the layout in between.
TEST_F(UiFixture, TheLayoutCatchesUpWithEveryKindOfChangeAtFrameEnd) {
    sw::RectTransform* parent = Element("Parent", canvasObject, {0, 0}, {400, 200});
    sw::RectTransform* child = Element("Child", parent->gameObject(), {0, 0}, {50, 50});
    child->SetAnchorMin({1, 0.5f});
    child->SetAnchorMax({1, 0.5f});
    child->SetAnchoredPosition({-30, 0});
    sw::RectTransform* top = Element("Top", canvasObject, {0, 0}, {50, 50});
    top->SetAnchorMin({0.5f, 1});
    top->SetAnchorMax({0.5f, 1});
    top->SetAnchoredPosition({0, -100});
    Frame();
    // Reads the stored Transform position and not the rectangle, so the check itself doesn't ask
    // for a layout.
    const auto local = [](const sw::RectTransform* rt) { return rt->transform()->localPosition(); };

    // A tween's move, taken over at the frame's end, then the parent grows.
    child->transform()->SetLocalPosition({150, 10, 0});
    // The move has to be taken over while the parent's right edge is still at 200, which makes it
    // -50. Measured from the later edge at 300 it would be -150, and the child would stay at 150
    // and not reach 250.
    Frame();
    Frame();
    parent->SetSizeDelta({600, 200});
    Frame();
    EXPECT_EQ(local(child), glm::vec3(250, 10, 0)) << "the move is an anchored position";

    // A taller screen moves the canvas's top edge.
    device.SetScreenSize(1080, 2400);
    Frame();
    // The canvas is now 2400 units high, so its top is 1200 above the centre, less the offset of
    // 100.
    EXPECT_EQ(local(top), glm::vec3(0, 1100, 0));

    // The parent grows while hidden; its child follows once it shows again.
    parent->gameObject()->SetActive(false);
    // The frame passes with the parent inactive, so the change has to be remembered until it shows
    // again. Its edge is then at 400, and 400 - 50 = 350.
    parent->SetSizeDelta({800, 200});
    Frame();
    parent->gameObject()->SetActive(true);
    Frame();
    EXPECT_EQ(local(child), glm::vec3(350, 10, 0));

    // Moved under another parent.
    sw::RectTransform* narrow = Element("Narrow", canvasObject, {0, 0}, {100, 100});
    Frame();
    // Neither rectangle changes its own settings here; the new parent alone must trigger the
    // layout. Its right edge is at 50, so the offset of -50 puts the child at 0.
    child->transform()->SetParent(narrow->transform(), false);
    Frame();
    EXPECT_EQ(local(child), glm::vec3(0, 10, 0));
}

TEST_F(UiFixture, AnchorsFromTheSafeAreaCoverIt) {
    device.SetScreenSize(1080, 2340);
    device.SetSafeArea({0, 90, 1080, 2160});
    const sw::ScreenRect area = sw::Platform::Device().SafeArea();
    const float w = static_cast<float>(sw::Platform::Device().ScreenWidth());
    const float h = static_cast<float>(sw::Platform::Device().ScreenHeight());
    sw::RectTransform* rt = Element("Safe", canvasObject, {0, 0}, {0, 0});
    // Dividing by the screen size turns the area into anchor fractions: 90 / 2340 = 0.0385 and
    // 2250 / 2340 = 0.9615. With a zero size delta and position, the rectangle is exactly what the
    // anchors span, whatever the canvas scale.
    rt->SetAnchorMin({area.x / w, area.y / h});
    rt->SetAnchorMax({(area.x + area.width) / w, (area.y + area.height) / h});
    EXPECT_NEAR(rt->anchorMin().y, 0.0385f, 1e-4f);
    EXPECT_NEAR(rt->anchorMax().y, 0.9615f, 1e-4f);
    ExpectRect(rt->screenRect(), {area.x, area.y, area.width, area.height}, 1e-2f);
}

}  // namespace
