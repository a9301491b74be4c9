// Command lines of the tools the launcher starts, written as C-style formats
// whose %s, %i and %c are filled in order. The first %s is always the
// launcher's folder (with its trailing separator), and "/#%i" carries the
// main window's handle in decimal.
#pragma once

#include <concepts>
#include <initializer_list>
#include <string>
#include <string_view>

namespace qel::launcher {

// One value for a %s, %i or %c of a format.
class FormatArg {
public:
    FormatArg(std::string_view text) : text_(text) {}
    FormatArg(const std::string &text) : text_(text) {}
    FormatArg(const char *text) : text_(text) {}
    FormatArg(char c) : text_(1, c) {}
    template <std::integral T>
    requires(!std::same_as<T, char> && !std::same_as<T, bool>) FormatArg(T number)
        : text_(std::to_string(number)) {}
    const std::string &text() const { return text_; }

private:
    std::string text_;
};

// The format with each %s, %i or %c replaced by the next argument ("%%"
// gives '%'); a conversion without an argument left gives nothing.
std::string FormatCommand(std::string_view format, std::initializer_list<FormatArg> args);

// Programs started directly from the browser, with the texts posted when
// they can't be started.
inline constexpr std::string_view kTaviPlayerCommand = "%sTaviPlay.exe %s /! /#%i ";
inline constexpr std::string_view kTaviPlayerFailure = "Error loading the Tavi player.";
inline constexpr std::string_view kZarvelPlayerCommand = "%sZarvPlw.exe %s /! /#%i ";
inline constexpr std::string_view kZarvelPlayerFailure = "Error loading the Zarvel player.";
inline constexpr std::string_view kAnalyzeCommand = "%sQELAna.EXE \"%s\"";
inline constexpr std::string_view kAnalyzeFailure = "Error loading QELAna.";
inline constexpr std::string_view kFileInfoCommand = "%sQELInfo.EXE /#%i \"";
inline constexpr std::string_view kFileInfoFailure = "Error loading QELInfo.";
inline constexpr std::string_view kSystemInfoCommand = "%sQELSIw.EXE /#%i";
inline constexpr std::string_view kSystemInfoFailure = "Error loading QEL system info.";

}  // namespace qel::launcher
