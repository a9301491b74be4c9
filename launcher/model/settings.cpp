/*
 * Reads and writes the launcher's settings in the profile section, mapping each switch string to
 * its key and default through one table. LoadSettings reads the stored values and fills every
 * missing key with its default. SaveSettings writes every value back, as text.
 */
#include "settings.h"

#include "platform/profile.h"
#include "qelapi.h"

namespace qel::launcher {

namespace {

using qel::platform::profileInt;
using qel::platform::profileString;
using qel::platform::writeProfileString;

// The order must match SwitchKey, because InfoOf and the load and save loops index by the enum's
// value.
const SwitchKeyInfo kSwitchKeys[kSwitchKeyCount] = {
    {"TaviComp", ""}, {"TaviMix", ""},  {"ZarvComp", "/l104"}, {"ZarvMix", "/l104"},
    {"TaviPlay", ""}, {"ZarvPlay", ""}, {"TaviConv", "/z"},
};

const char *const kPlacementKeys[] = {"X", "Y", "W", "H"};

}  // namespace

const SwitchKeyInfo &InfoOf(SwitchKey key) {
    return kSwitchKeys[size_t(key)];
}

LauncherSettings LoadSettings() {
    LauncherSettings settings;
    for (size_t i = 0; i < kSwitchKeyCount; ++i)
        settings.switches[i] =
            profileString(kProfileSection, kSwitchKeys[i].key, kSwitchKeys[i].defaultValue);
    // The path is read with a QEL_PATH_MAX limit, not the shorter one used for the switch strings.
    settings.path = profileString(kProfileSection, "Path", "", QEL_PATH_MAX);
    Placement &p = settings.placement;
    // Pointers let one loop read all four fields; each field's current value (100, 100, 0, 0) is
    // passed as the default for a missing key.
    int32_t *values[] = {&p.x, &p.y, &p.w, &p.h};
    for (size_t i = 0; i < 4; ++i)
        *values[i] = profileInt(kProfileSection, kPlacementKeys[i], *values[i]);
    return settings;
}

void SaveSettings(const LauncherSettings &settings) {
    writeProfileString(kProfileSection, "Path", settings.path);
    for (size_t i = 0; i < kSwitchKeyCount; ++i)
        writeProfileString(kProfileSection, kSwitchKeys[i].key, settings.switches[i]);
    const Placement &p = settings.placement;
    const int32_t values[] = {p.x, p.y, p.w, p.h};
    for (size_t i = 0; i < 4; ++i)
        writeProfileString(kProfileSection, kPlacementKeys[i], std::to_string(values[i]));
}

bool WriteSetting(std::string_view key, std::string_view value) {
    return writeProfileString(kProfileSection, key, value);
}

}  // namespace qel::launcher
