/*
 * Checks that the desktop haptics service records what it is asked to play, and that patterns can
 * be read from JSON by name or by number. Bad values are stopped at two places: reading throws,
 * while Play logs a warning and records nothing.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/DesktopHaptics.h"

TEST(DesktopHaptics, RecordsTheLastImpactAndCounts) {
    sw::DesktopHaptics haptics;
    // Before the first Play there is no last pattern, so the result tests as false.
    EXPECT_FALSE(haptics.lastPattern());
    haptics.Play(sw::HapticPattern::LightImpact);
    haptics.Play(sw::HapticPattern::HeavyImpact);
    haptics.Play(sw::HapticPattern::HeavyImpact);
    EXPECT_EQ(haptics.lastPattern(), sw::HapticPattern::HeavyImpact);
    EXPECT_EQ(haptics.playCount(), 3);
    EXPECT_EQ(haptics.CountOf(sw::HapticPattern::LightImpact), 1);
    EXPECT_EQ(haptics.CountOf(sw::HapticPattern::MediumImpact), 0);
    EXPECT_EQ(haptics.CountOf(sw::HapticPattern::HeavyImpact), 2);
}

TEST(DesktopHaptics, PatternsReadFromAssetsByNameOrNumberAndUnknownOnesAreIgnored) {
    sw::ReadContext ctx("settings/HapticSetting.json");
    sw::HapticPattern byName{}, byNumber{};
    sw::JsonReader<sw::HapticPattern>::Read(byName, sw::Json("MediumImpact"), ctx);
    sw::JsonReader<sw::HapticPattern>::Read(byNumber, sw::Json(6), ctx);
    EXPECT_THROW(sw::JsonReader<sw::HapticPattern>::Read(byNumber, sw::Json(99), ctx),
                 sw::ContentError)
        << "a content file cannot name a pattern that does not exist";
    // The cast makes a value the reader refuses, so that Play's own check is reached.
    const auto unknown = static_cast<sw::HapticPattern>(99);
    EXPECT_EQ(byName, sw::HapticPattern::MediumImpact);
    // Still the pattern read from 6: the failed read of 99 left its target unchanged.
    EXPECT_EQ(byNumber, sw::HapticPattern::HeavyImpact);

    sw::DesktopHaptics haptics;
    sw::LogCapture log;
    haptics.Play(byName);
    haptics.Play(unknown);
    EXPECT_EQ(haptics.playCount(), 1);
    EXPECT_EQ(haptics.lastPattern(), sw::HapticPattern::MediumImpact);
    EXPECT_TRUE(log.Contains(sw::LogLevel::Warning, "Unknown haptic pattern 99"));
}
