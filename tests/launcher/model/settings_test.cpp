/*
 * Tests loading and saving the launcher's settings through the fixture's scripted profile. That
 * profile records every read and write by section and key, so the tests can check the order of
 * keys as well as their values. The tests cover the defaults on a first run, a save-then-load
 * round trip, the length limit on switch values and single-key writes.
 */
#include "model/settings.h"

#include <gtest/gtest.h>

#include "fixture.h"

namespace qel::launcher {
namespace {

using Settings = testing::LauncherTest;
using Keys = std::vector<std::string>;

// Keeps the keys of the reads or the writes in recorded order, and fails the test if any access,
// of either kind, uses a section other than "QEL Video Tools".
Keys KeysOf(const std::vector<platform::ScriptedProfile::Access> &accesses, bool writes) {
    Keys keys;
    for (const auto &a : accesses) {
        EXPECT_EQ(a.section, "QEL Video Tools");
        if (a.write == writes) keys.push_back(a.key);
    }
    return keys;
}

// With nothing stored, loading only reads. The seven switch strings come back in SwitchKey order,
// with "/l104" for ZarvComp and ZarvMix and "/z" for TaviConv. The placement is 100,100 with zero
// size.
TEST_F(Settings, AFirstRunGetsTheDefaultsInTheReadingOrder) {
    const LauncherSettings settings = LoadSettings();
    EXPECT_EQ(KeysOf(profile_.accesses(), false),
              (Keys{"TaviComp", "TaviMix", "ZarvComp", "ZarvMix", "TaviPlay", "ZarvPlay",
                    "TaviConv", "Path", "X", "Y", "W", "H"}));
    EXPECT_TRUE(KeysOf(profile_.accesses(), true).empty());
    EXPECT_EQ(settings.switches,
              (std::array<std::string, kSwitchKeyCount>{"", "", "/l104", "/l104", "", "", "/z"}));
    EXPECT_EQ(settings.path, "");
    EXPECT_EQ(settings.placement.x, 100);
    EXPECT_EQ(settings.placement.y, 100);
    EXPECT_EQ(settings.placement.w, 0);
    EXPECT_EQ(settings.placement.h, 0);
}

// Saving writes Path first, although loading reads it after the switches. clearAccesses drops the
// load's reads so that only the save is counted.
TEST_F(Settings, EveryKeyIsSavedInTheWritingOrderAndReadBack) {
    LauncherSettings settings = LoadSettings();
    settings.Switches(SwitchKey::TaviComp) = " /d75 /m3.0 /o";
    settings.Switches(SwitchKey::ZarvMix) = "";  // changed to empty: written empty
    settings.path = "/home/me/clips";
    settings.placement = {-20, 30, 640, 480};
    profile_.clearAccesses();
    SaveSettings(settings);
    const auto writes = profile_.accesses();
    EXPECT_EQ(KeysOf(writes, true), (Keys{"Path", "TaviComp", "TaviMix", "ZarvComp", "ZarvMix",
                                          "TaviPlay", "ZarvPlay", "TaviConv", "X", "Y", "W", "H"}));
    // A negative coordinate is stored as signed text.
    EXPECT_EQ(profile_.value(kProfileSection, "X"), "-20");
    EXPECT_EQ(profile_.value(kProfileSection, "ZarvMix"), "");

    // Loading back gives the same values, which proves the written text parses again.
    const LauncherSettings again = LoadSettings();
    EXPECT_EQ(again.switches, settings.switches);
    EXPECT_EQ(again.path, settings.path);
    EXPECT_EQ(again.placement.x, -20);
    EXPECT_EQ(again.placement.h, 480);
}

// Path is 401 characters and comes back whole. The switch value is 303 characters (" /z" plus 300
// ones) and is cut to 255.
TEST_F(Settings, LongValues) {
    const std::string folder = "/" + std::string(400, 'f');
    profile_.preset(kProfileSection, "Path", folder);
    profile_.preset(kProfileSection, "TaviConv", " /z" + std::string(300, '1'));
    const LauncherSettings settings = LoadSettings();
    EXPECT_EQ(settings.path, folder);  // a folder is never cut
    EXPECT_EQ(settings.Switches(SwitchKey::TaviConv).size(), 255u);
}

// The value is stored as given, leading space included; a value holding a line break is refused
// with false.
TEST_F(Settings, SingleKeysAreWrittenAtOnce) {
    EXPECT_TRUE(WriteSetting(kTaviQuickPlayKey, " /f /x2"));
    EXPECT_EQ(profile_.value(kProfileSection, "TaviQuickPlay"), " /f /x2");
    EXPECT_FALSE(WriteSetting(kZarvQuickPlayKey, "two\nlines"));
}

}  // namespace
}  // namespace qel::launcher
