/*
 * Checks the easing curves as plain functions from progress to eased progress. One test compares a
 * selection of curves with known values at the midpoint, and the other runs through the enum by
 * number to check both ends and the input just around them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Ease.h"

namespace {

TEST(Ease, CurvesAtStartMiddleAndEnd) {
    struct Case {
        sw::Ease ease;
        float half;
    };
    // The back curves leave the 0 to 1 range: InBack at one half is 0.25 * (2.70158 * 0.5 -
    // 1.70158), about -0.088, and OutBack mirrors it at about 1.088.
    const float s = 1.70158f;
    const Case cases[] = {
        {sw::Ease::Linear, 0.5f},
        {sw::Ease::InQuad, 0.25f},
        {sw::Ease::OutQuad, 0.75f},
        {sw::Ease::InOutQuad, 0.5f},
        {sw::Ease::InCubic, 0.125f},
        {sw::Ease::OutCubic, 0.875f},
        {sw::Ease::InOutCubic, 0.5f},
        {sw::Ease::InSine, 1.0f - std::cos(0.25f * 3.14159265f)},
        {sw::Ease::OutSine, std::sin(0.25f * 3.14159265f)},
        {sw::Ease::InOutSine, 0.5f},
        {sw::Ease::InBack, 0.25f * ((s + 1.0f) * 0.5f - s)},
        {sw::Ease::OutBack, 1.0f - 0.25f * ((s + 1.0f) * 0.5f - s)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_EQ(sw::EvaluateEase(c.ease, 0.0f), 0.0f);
        EXPECT_NEAR(sw::EvaluateEase(c.ease, 0.5f), c.half, 1e-5f);
        EXPECT_EQ(sw::EvaluateEase(c.ease, 1.0f), 1.0f);
    }
}

// The loop expects the enum to count up from 0 without gaps and to end with InOutBounce; a curve
// placed after that one would not be tested.
TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    // The textbook expo curves miss both ends by 2^-10 without the clamp.
    for (int e = 0; e <= static_cast<int>(sw::Ease::InOutBounce); ++e) {
        SCOPED_TRACE(e);
        const auto ease = static_cast<sw::Ease>(e);
        EXPECT_EQ(sw::EvaluateEase(ease, 0.0f), 0.0f);
        EXPECT_EQ(sw::EvaluateEase(ease, 1.0f), 1.0f);
        EXPECT_EQ(sw::EvaluateEase(ease, -0.5f), 0.0f);
        EXPECT_EQ(sw::EvaluateEase(ease, 1.5f), 1.0f);
        // Values just inside the ends must also be close to 0 and 1, so that clamping the ends
        // cannot hide a jump in the curve.
        EXPECT_NEAR(sw::EvaluateEase(ease, 1e-4f), 0.0f, 0.02f);
        EXPECT_NEAR(sw::EvaluateEase(ease, 1.0f - 1e-4f), 1.0f, 0.02f);
    }
}

}  // namespace
