#pragma once
// The device's local date and time, as the publisher's date gates read it. Tests fix it
// here instead of touching the machine's clock.
#include <ctime>

class LocalClock {
public:
    // The machine's local time, unless a fixed time was set.
    static std::tm now();
    // month 1..12, day 1..31, as on a calendar.
    static void setFixed(int year, int month, int day, int hour, int minute, int second);
    static void clearFixed();
    // Strictly later than the given calendar date and time, compared field by field in
    // local time (so daylight-saving shifts never move the boundary).
    static bool isLaterThan(int year, int month, int day, int hour, int minute, int second);
};
