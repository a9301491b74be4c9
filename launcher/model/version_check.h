// The reminder to look for a newer version: dates as "%04i-%02i-%02i" texts,
// compared as byte strings.
#pragma once

#include <string>
#include <string_view>

namespace qel::launcher {

struct Date {
    int year = 0;
    int month = 0;  // 1 to 12
    int day = 0;    // 1 to 31
};

inline constexpr std::string_view kReleaseDate = "2000-02-08";
inline constexpr std::string_view kVersionText = "1.0f";

std::string FormatDate(const Date &date);
// Today's local date.
Date Today();

// The same day of the month before (not adjusted to the month's length).
Date OneMonthBefore(const Date &date);
// Seven days before; from the 1st to the 7th: day + 23 of the month before.
Date OneWeekBefore(const Date &date);

// Whether the reminder asks today, given the date of the last check (the
// release date when none was recorded): the release is more than a month old
// and the last check more than a week.
bool ReminderDue(const Date &today, std::string_view lastCheck);

inline constexpr std::string_view kVersionQuestionTitle = "New version check...";
inline constexpr std::string_view kNewVersionQuestion =
    "Would you like to check for a newer version of Tavi on the Internet?\n\nIf you choose to "
    "check for a new version, the Tavi window will close to allow the update install.";
inline constexpr std::string_view kReminderQuestion =
    "It's been a while since you checked for a more recent Tavi version.\n\nWould you like to "
    "check for a newer version of Tavi on the Internet?\n\nIf you choose to check for a new "
    "version, the Tavi window will close to allow the update install.";

}  // namespace qel::launcher
