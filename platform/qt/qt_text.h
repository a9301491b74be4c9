// The suite's 8-bit texts (UTF-8 on this platform) as Qt strings.
#pragma once

#include <QString>
#include <string_view>

namespace qel::platform::qt {

inline QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

}  // namespace qel::platform::qt
