// The user's profile: named sections of text settings in one INI file that
// all the suite's programs share (the launcher keeps its settings in the
// section "QEL Video Tools"). Programs go through the installed Profile: the
// system form reads and writes $XDG_CONFIG_HOME/qel/profile.ini (or
// ~/.config/qel/profile.ini), tests install a ScriptedProfile that keeps the
// values in memory and records every access.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qel::platform {

// The usual capacity of a value buffer: 255 characters and the terminator.
inline constexpr size_t kProfileValueCapacity = 256;

class Profile {
public:
    virtual ~Profile() = default;
    // The value of key in section (both compared without regard to case), or
    // nothing when the key is absent.
    virtual std::optional<std::string> read(std::string_view section, std::string_view key) = 0;
    // Stores value under key at once (creating section and key when needed);
    // false when it could not be stored, the previous value then stays. A
    // value or name holding a line break, or a key holding '=', is refused.
    virtual bool write(std::string_view section, std::string_view key, std::string_view value) = 0;
};

// The process-wide profile (the system form until one is installed).
Profile &profile();
// Installs a profile for the whole process; nullptr restores the system form.
// The caller keeps ownership and uninstalls before destroying it.
void installProfile(Profile *profile);

// The value, or defaultValue when the key is absent, cut to capacity - 1
// bytes as a buffer of that capacity would hold it.
std::string profileString(std::string_view section, std::string_view key,
                          std::string_view defaultValue, size_t capacity = kProfileValueCapacity);
// The value as a decimal number (blanks, an optional sign, digits; larger
// numbers are held at the 32-bit limits), or defaultValue when the key is
// absent or its value does not start with a number.
int32_t profileInt(std::string_view section, std::string_view key, int32_t defaultValue);
// Shorthand for profile().write(...).
bool writeProfileString(std::string_view section, std::string_view key, std::string_view value);

// The system form's file: $XDG_CONFIG_HOME/qel/profile.ini, with
// ~/.config in place of an unset or relative XDG_CONFIG_HOME.
std::string defaultProfilePath();

// System form: an INI file. "[Section]" lines open sections, "key=value"
// lines hold values; blanks around names and values are not part of them, a
// value in double quotes is read without them (values with blanks at either
// end, or in quotes, are written quoted, so they read back unchanged), and
// lines starting with ';' are comments. Every write reads the file afresh,
// changes the one line and puts the new file in place of the old one in one
// step, keeping every other line as it was.
class IniFileProfile final : public Profile {
public:
    explicit IniFileProfile(std::string path);
    std::optional<std::string> read(std::string_view section, std::string_view key) override;
    bool write(std::string_view section, std::string_view key, std::string_view value) override;
    const std::string &path() const { return path_; }

private:
    std::string path_;
};

// Test form: values in memory; records every read and write in order.
// Thread-safe.
class ScriptedProfile final : public Profile {
public:
    struct Access {
        bool write;
        std::string section;
        std::string key;
        std::string value;  // written value; for reads the value found ("" if absent)
    };
    ScriptedProfile();            // installs itself
    ~ScriptedProfile() override;  // restores the system form
    // Sets a value without recording an access.
    void preset(std::string_view section, std::string_view key, std::string_view value);
    // The stored value (without recording an access).
    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    std::vector<Access> accesses() const;
    void clearAccesses();
    std::optional<std::string> read(std::string_view section, std::string_view key) override;
    bool write(std::string_view section, std::string_view key, std::string_view value) override;

private:
    struct State;
    State *state_;
};

}  // namespace qel::platform
