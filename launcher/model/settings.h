// The launcher's settings in the user's profile, section "QEL Video Tools":
// the tool dialogs' switch strings, the browser's folder and the main
// window's placement, read once at start and written once at the end; the
// date of the last version check and the quick-play switches are written
// when their action happens.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qel::launcher {

inline constexpr std::string_view kProfileSection = "QEL Video Tools";

// The stored switch strings, in the order they are read.
enum class SwitchKey { TaviComp, TaviMix, ZarvComp, ZarvMix, TaviPlay, ZarvPlay, TaviConv };
inline constexpr size_t kSwitchKeyCount = 7;

struct SwitchKeyInfo {
    std::string_view key;           // profile key
    std::string_view defaultValue;  // when the key is absent (also the dialog's Defaults)
};
const SwitchKeyInfo &InfoOf(SwitchKey key);

// Last normal-state position and size of the main window.
struct Placement {
    int32_t x = 100;
    int32_t y = 100;
    int32_t w = 0;
    int32_t h = 0;
};

struct LauncherSettings {
    std::array<std::string, kSwitchKeyCount> switches;  // by SwitchKey
    std::string path;                                   // the browser's folder
    Placement placement;

    std::string &Switches(SwitchKey key) { return switches[size_t(key)]; }
    const std::string &Switches(SwitchKey key) const { return switches[size_t(key)]; }
};

// Reads TaviComp, TaviMix, ZarvComp, ZarvMix, TaviPlay, ZarvPlay, TaviConv
// and Path, then X, Y, W and H. Switch strings hold at most 255 characters
// (longer stored ones are cut); Path is read whole, as a folder cut short
// would be another folder.
LauncherSettings LoadSettings();

// Writes Path, TaviComp, TaviMix, ZarvComp, ZarvMix, TaviPlay, ZarvPlay,
// TaviConv, X, Y, W and H, each whether changed or not.
void SaveSettings(const LauncherSettings &settings);

// Writes one key of the launcher's section at once (LastVersionCheckDate,
// TaviQuickPlay, ZarvQuickPlay); false when it could not be stored.
bool WriteSetting(std::string_view key, std::string_view value);

// Keys written by single actions.
inline constexpr std::string_view kLastVersionCheckDateKey = "LastVersionCheckDate";
inline constexpr std::string_view kTaviQuickPlayKey = "TaviQuickPlay";
inline constexpr std::string_view kZarvQuickPlayKey = "ZarvQuickPlay";

}  // namespace qel::launcher
