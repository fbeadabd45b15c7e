/*
 * Chooses the attribution settings for the build and keeps a session counter and an expiry date in
 * the preference store. The expiry is stored as text, so DateTimeText and ParseDateTime must agree
 * on one format, or a stored date would be replaced on the next read.
 */
#include "services/TenjinController.h"

#include <cstdio>

#include "engine/platform/Prefs.h"

SW_REGISTER_COMPONENT(TenjinController)

namespace {

constexpr int kDefaultSessionCount = 1;
constexpr int64_t kSecondsPerDay = 24 * 60 * 60;
constexpr int kHoursPerHalfDay = 12;

bool IsLeapYear(int year) {
    // By this rule 2024 and 2000 are leap years, while 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month indexes the table, so it must be 1 to 12; ParseDateTime checks that before
    // calling.
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

void TenjinController::Awake() {
    // This is a copy, so later changes to devConfig or prodConfig do not reach config.
    config = IsDevelopmentBuild() ? devConfig : prodConfig;
}

bool TenjinController::IsDevelopmentBuild() {
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

int TenjinController::sessionCount() const {
    return sw::Prefs::GetInt(kSessionCountKey, kDefaultSessionCount);
}

void TenjinController::SetsessionCount(int value) {
    // 63 is stored, while 64 is ignored silently and the old count stays. There is no lower limit.
    if (value > ConversionValueMax) return;
    sw::Prefs::SetInt(kSessionCountKey, value);
    sw::Prefs::Save();
}

sw::LocalDateTime TenjinController::sessionExpireDateTime() const {
    const std::string stored = sw::Prefs::GetString(kSessionExpireDatetimeKey, "");
    if (!stored.empty()) {
        // A date that parses is returned even if it has already passed; this method does not renew
        // it.
        if (const std::optional<sw::LocalDateTime> parsed = ParseDateTime(stored)) return *parsed;
    }
    const sw::LocalDateTime expiry = sw::LocalDateTime::Now().AddSeconds(kSecondsPerDay);
    sw::Prefs::SetString(kSessionExpireDatetimeKey, DateTimeText(expiry));
    sw::Prefs::Save();
    return expiry;
}

// The en-US general date-time form: "M/d/yyyy h:mm:ss tt".
std::string TenjinController::DateTimeText(const sw::LocalDateTime& value) {
    // Hour 0 becomes 12 AM, 12 becomes 12 PM and 13 becomes 1 PM.
    const int hour12 =
        value.hour % kHoursPerHalfDay == 0 ? kHoursPerHalfDay : value.hour % kHoursPerHalfDay;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%d/%d/%d %d:%02d:%02d %s", value.month, value.day,
                  value.year, hour12, value.minute, value.second,
                  value.hour < kHoursPerHalfDay ? "AM" : "PM");
    return buffer;
}

std::optional<sw::LocalDateTime> TenjinController::ParseDateTime(const std::string& text) {
    sw::LocalDateTime t;
    int hour12 = 0;
    char half[3] = {};
    int consumed = 0;
    // %n does not count towards the 7 conversions. consumed stays 0 if the final M is missing, and
    // falls short of the size if text follows it, so both are rejected.
    if (std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d %2[AP]M%n", &t.month, &t.day, &t.year, &hour12,
                    &t.minute, &t.second, half, &consumed) != 7 ||
        static_cast<size_t>(consumed) != text.size())
        return std::nullopt;
    // The order matters: the month is proved valid before DaysInMonth uses it as an index.
    if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 ||
        t.day > DaysInMonth(t.year, t.month) || hour12 < 1 || hour12 > kHoursPerHalfDay ||
        t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 59)
        return std::nullopt;
    const bool pm = half[0] == 'P';
    // The remainder turns 12 into 0 first, so 12 AM gives 0, 12 PM gives 12 and 7 PM gives 19.
    t.hour = hour12 % kHoursPerHalfDay + (pm ? kHoursPerHalfDay : 0);
    return t;
}
