/*
 * Tests the date helpers and the two version-check entry points. These are VersionReminder at
 * start-up and NewVersion from its button, run against the fixture's scripted profile, message
 * boxes and shell. A check is recorded in the profile as LastVersionCheckDate in FormatDate's
 * form, and that stored date decides whether the next start asks again. On Yes the version page is
 * opened and the outcome tells the caller to close the browser; a failed open keeps it open and
 * posts an error.
 */
#include <gtest/gtest.h>

#include "fixture.h"
#include "model/version_check.h"

namespace qel::launcher {
namespace {

TEST(VersionDates, MonthAndWeekBefore) {
    // The expected dates count a borrowed month as 30 days: 3 + 30 - 7 = 26 in February, and 7 +
    // 30 - 7 = 30 in December.
    EXPECT_EQ(FormatDate(OneWeekBefore({2000, 3, 3})), "2000-02-26");
    EXPECT_EQ(FormatDate(OneWeekBefore({2000, 3, 8})), "2000-03-01");
    EXPECT_EQ(FormatDate(OneWeekBefore({2000, 1, 7})), "1999-12-30");
    EXPECT_EQ(FormatDate(OneMonthBefore({2000, 3, 31})), "2000-02-31");  // not adjusted
    EXPECT_EQ(FormatDate(OneMonthBefore({2000, 1, 15})), "1999-12-15");
    // Month and day are padded to two digits.
    EXPECT_EQ(FormatDate({2024, 12, 1}), "2024-12-01");
}

using Reminder = testing::LauncherTest;

TEST_F(Reminder, FirstAsksOnTheNinthOfMarch2000AndOnceADay) {
    // The day before 2000-03-09 asks nothing and records no date.
    EXPECT_EQ(launcher_.VersionReminder({2000, 3, 8}), Outcome::Stay);
    EXPECT_TRUE(boxes_.shown().empty());
    EXPECT_FALSE(profile_.value(kProfileSection, "LastVersionCheckDate"));

    boxes_.answerNext(platform::AnswerNo);
    EXPECT_EQ(launcher_.VersionReminder({2000, 3, 9}), Outcome::Stay);
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].text, kReminderQuestion);
    EXPECT_EQ(boxes_.shown()[0].caption, "New version check...");
    EXPECT_EQ(boxes_.shown()[0].flags, platform::mb::YesNo | platform::mb::IconQuestion);
    // The date was recorded before the question, so a second start is silent.
    EXPECT_EQ(profile_.value(kProfileSection, "LastVersionCheckDate"), "2000-03-09");
    EXPECT_EQ(launcher_.VersionReminder({2000, 3, 9}), Outcome::Stay);
    EXPECT_EQ(launcher_.VersionReminder({2000, 3, 16}), Outcome::Stay);
    EXPECT_EQ(boxes_.shown().size(), 1u);
    // No opens nothing.
    EXPECT_TRUE(shell_.requests().empty());
}

// With the last check 2001-05-01, a start on 2001-05-09 asks. Yes opens taviver.htm under HelpBase
// with the verb "open" and records the new date.
TEST_F(Reminder, YesOpensTheVersionPageAndClosesTheBrowser) {
    profile_.preset(kProfileSection, "LastVersionCheckDate", "2001-05-01");
    boxes_.answerNext(platform::AnswerYes);
    EXPECT_EQ(launcher_.VersionReminder({2001, 5, 9}), Outcome::CloseBrowser);
    ASSERT_EQ(shell_.requests().size(), 1u);
    EXPECT_EQ(shell_.requests()[0].verb, "open");
    EXPECT_EQ(shell_.requests()[0].target, launcher_.HelpBase() + "/taviver.htm");
    EXPECT_EQ(profile_.value(kProfileSection, "LastVersionCheckDate"), "2001-05-09");
}

// The button always asks its own question, whatever the stored date; No returns Stay and opens
// nothing.
TEST_F(Reminder, NewVersionButtonAsksFirst) {
    boxes_.answerNext(platform::AnswerNo);
    EXPECT_EQ(launcher_.NewVersion({2005, 1, 2}), Outcome::Stay);
    EXPECT_TRUE(shell_.requests().empty());
    boxes_.answerNext(platform::AnswerYes);
    EXPECT_EQ(launcher_.NewVersion({2005, 1, 2}), Outcome::CloseBrowser);
    EXPECT_EQ(profile_.value(kProfileSection, "LastVersionCheckDate"), "2005-01-02");
    // shown()[0] is the question from the first call, the one answered No.
    EXPECT_EQ(boxes_.shown()[0].text, kNewVersionQuestion);

    // A page that can't be opened keeps the browser open and says why.
    shell_.answerNext(platform::ShellResult::NotFound);
    boxes_.answerNext(platform::AnswerYes);
    EXPECT_EQ(launcher_.NewVersion({2005, 1, 3}), Outcome::Stay);
    EXPECT_EQ(launcher_.TakePostedErrors().size(), 1u);
    // The failed open on 2005-01-03 leaves the date of the last successful one.
    EXPECT_EQ(profile_.value(kProfileSection, "LastVersionCheckDate"), "2005-01-02");
}

}  // namespace
}  // namespace qel::launcher
