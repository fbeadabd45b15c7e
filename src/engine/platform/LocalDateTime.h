#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace sw {

// A wall-clock time in the device's time zone, as notification services take it.
struct LocalDateTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;

    static LocalDateTime Now();
    // Moves by real elapsed seconds across month ends and daylight-saving changes.
    LocalDateTime AddSeconds(int64_t seconds) const;
    // "2024-05-01 19:00:00"
    std::string ToString() const;

    auto operator<=>(const LocalDateTime&) const = default;
};

}  // namespace sw
