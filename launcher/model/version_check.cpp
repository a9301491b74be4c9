#include "version_check.h"

#include <cstdio>
#include <ctime>

namespace qel::launcher {

std::string FormatDate(const Date &date) {
    char text[40];
    // Zero padding keeps the texts the same length, so comparing them byte by byte matches date
    // order.
    std::snprintf(text, sizeof text, "%04i-%02i-%02i", date.year, date.month, date.day);
    return text;
}

Date Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's tm and gives the local calendar date.
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

Date OneMonthBefore(const Date &date) {
    if (date.month == 1) return {date.year - 1, 12, date.day};
    return {date.year, date.month - 1, date.day};
}

Date OneWeekBefore(const Date &date) {
    if (date.day > 7) return {date.year, date.month, date.day - 7};
    // The 1st to the 7th of the month lands on the 24th to the 30th of the month before:
    // 2000-03-03 becomes 2000-02-26.
    if (date.month == 1) return {date.year - 1, 12, date.day + 23};
    return {date.year, date.month - 1, date.day + 23};
}

bool ReminderDue(const Date &today, std::string_view lastCheck) {
    // For 2000-03-10 the cut-off is "2000-02-10", which is later than the release date, so the
    // last check is then compared with "2000-03-03".
    if (kReleaseDate >= FormatDate(OneMonthBefore(today))) return false;
    return lastCheck < FormatDate(OneWeekBefore(today));
}

}  // namespace qel::launcher
