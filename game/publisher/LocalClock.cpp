/*
 * Answers what the local time is and whether it has passed a given moment, with one process-wide
 * fixed time that overrides the system clock.
 */
#include "game/publisher/LocalClock.h"

#include <array>
#include <optional>

namespace {
std::optional<std::tm> fixedTime;
}

std::tm LocalClock::now() {
    if (fixedTime) return *fixedTime;
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

void LocalClock::setFixed(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    fixedTime = tm;
}

void LocalClock::clearFixed() { fixedTime.reset(); }

bool LocalClock::isLaterThan(int year, int month, int day, int hour, int minute, int second) {
    const std::tm n = now();
    const std::array<int, 6> current{n.tm_year + 1900, n.tm_mon + 1, n.tm_mday, n.tm_hour, n.tm_min, n.tm_sec};
    const std::array<int, 6> given{year, month, day, hour, minute, second};
    // Arrays compare from the first element on, so the year must lead: day 25 at 00:00:00 beats
    // day 24 at 23:59:59 before the hours are looked at.
    return current > given;
}
