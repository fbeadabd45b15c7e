/*
 * Checks what the Tenjin and Facebook controllers keep and change without contacting either
 * service. The Tenjin tests follow values from the controller into the preference store and back,
 * including the date text used there, while the Facebook test watches the global time scale.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "../data/DataTestEnvironment.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/LocalDateTime.h"
#include "engine/platform/Prefs.h"
#include "services/FacebookController.h"
#include "services/TenjinController.h"

namespace {

class ServiceControllersTest : public DataTestEnvironment {
protected:
    // Each call builds a new object and controller, so a value seen through a second call comes
    // from the store, not from a member of the first.
    TenjinController* Tenjin() {
        auto* tenjin = sw::GameObject::Create("Tenjin")->AddComponent<TenjinController>();
        return tenjin;
    }
};

// With nothing stored the count reads 1. 63 is the last value accepted; setting 64 is ignored and
// leaves 63 in place.
TEST_F(ServiceControllersTest, TenjinSessionCountStopsBeingStoredAboveTheConversionMaximum) {
    TenjinController* tenjin = Tenjin();
    EXPECT_EQ(tenjin->sessionCount(), 1);
    tenjin->SetsessionCount(63);
    EXPECT_EQ(store().GetInt("TenjinSessionCount"), 63);
    tenjin->SetsessionCount(64);
    EXPECT_EQ(tenjin->sessionCount(), 63);
    Restart();
    EXPECT_EQ(Tenjin()->sessionCount(), 63) << "flushed at once";
}

TEST_F(ServiceControllersTest, TenjinSessionExpiryIsStoredOnFirstReadAndReadBackAfter) {
    TenjinController* tenjin = Tenjin();
    // The expiry lies 86400 seconds after the moment of the first read. Taking the same sum before
    // and after that read brackets it, so the test does not depend on the clock standing still.
    const sw::LocalDateTime before = sw::LocalDateTime::Now().AddSeconds(24 * 60 * 60);
    const sw::LocalDateTime first = tenjin->sessionExpireDateTime();
    const sw::LocalDateTime after = sw::LocalDateTime::Now().AddSeconds(24 * 60 * 60);
    EXPECT_LE(before, first);
    EXPECT_LE(first, after);
    const std::string stored = sw::Prefs::GetString("TenjinSessionExpireDatetime");
    EXPECT_EQ(stored, TenjinController::DateTimeText(first));
    // The second read has to return the stored expiry, not a fresh one counted from now.
    EXPECT_EQ(tenjin->sessionExpireDateTime(), first);

    // A stored text that is not a date is replaced, never a failure.
    sw::Prefs::SetString("TenjinSessionExpireDatetime", "not a date");
    EXPECT_LE(before, tenjin->sessionExpireDateTime());
    EXPECT_NE(sw::Prefs::GetString("TenjinSessionExpireDatetime"), "not a date");
}

TEST_F(ServiceControllersTest, TenjinDateTextsUseTheUsForm) {
    struct Case {
        sw::LocalDateTime time;
        const char* text;
    };
    // The cases cover the edges of the 12-hour clock: hour 0 is written as 12 AM, hour 12 as 12 PM
    // and hour 19 as 7 PM. Month, day and hour are not padded, but minutes and seconds take two
    // digits.
    const Case cases[] = {
        {{2024, 5, 1, 19, 0, 5}, "5/1/2024 7:00:05 PM"},
        {{2024, 12, 31, 0, 30, 0}, "12/31/2024 12:30:00 AM"},
        {{2025, 1, 9, 12, 0, 0}, "1/9/2025 12:00:00 PM"},
        {{2024, 2, 29, 11, 59, 59}, "2/29/2024 11:59:59 AM"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TenjinController::DateTimeText(c.time), c.text);
        EXPECT_EQ(TenjinController::ParseDateTime(c.text), std::optional(c.time)) << c.text;
    }
    // In order: empty text, a day February never has, February 29 outside a leap year, hour 13 on
    // a 12-hour clock, an unknown half-day marker, trailing text, and the year-first form.
    for (const char* bad :
         {"", "2/30/2024 1:00:00 PM", "2/29/2023 1:00:00 PM", "5/1/2024 13:00:00 PM",
          "5/1/2024 7:00:00 XM", "5/1/2024 7:00:00 PMx", "2024-05-01 19:00:00"})
        EXPECT_EQ(TenjinController::ParseDateTime(bad), std::nullopt) << bad;
}

TEST_F(ServiceControllersTest, FacebookScreenPausesAndResumesTheGame) {
    auto* facebook = sw::GameObject::Create("Facebook")->AddComponent<FacebookController>();
    // The argument tells whether the game is visible, so false stops time and true starts it
    // again.
    facebook->OnHideGame(false);
    EXPECT_EQ(sw::Time::timeScale(), 0.0f);
    facebook->OnHideGame(true);
    EXPECT_EQ(sw::Time::timeScale(), 1.0f);
    EXPECT_FALSE(facebook->IsInitialized());
    facebook->isAdvertiserTrackingEnabled = true;
    facebook->SetAdvertiserTrackingEnabled(false);
    EXPECT_TRUE(facebook->IsAdvertiserTrackingEnabled());
}

}  // namespace
