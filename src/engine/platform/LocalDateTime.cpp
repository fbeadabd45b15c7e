/*
 * Converts between calendar fields and the C library's time functions to read the clock, shift a
 * time and format it.
 */
#include "engine/platform/LocalDateTime.h"

#include <cstdio>
#include <ctime>

namespace sw {

namespace {

// std::tm counts years from 1900 and months from 0: tm_year 124 and tm_mon 4 become 2024 and 5.
LocalDateTime FromTm(const std::tm& t) {
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

}  // namespace

LocalDateTime LocalDateTime::Now() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    return FromTm(t);
}

LocalDateTime LocalDateTime::AddSeconds(int64_t seconds) const {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // Lets mktime work out whether daylight saving applies at that time.
    t.tm_isdst = -1;
    const std::time_t start = std::mktime(&t);
    // mktime reports failure as -1; the time is then returned unmoved.
    if (start == static_cast<std::time_t>(-1)) return *this;
    const std::time_t moved = start + static_cast<std::time_t>(seconds);
    std::tm out{};
    localtime_r(&moved, &out);
    return FromTm(out);
}

std::string LocalDateTime::ToString() const {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour,
                  minute, second);
    return text;
}

}  // namespace sw
