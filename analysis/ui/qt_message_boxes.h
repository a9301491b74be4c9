// Message boxes as Qt dialogs, for the window program.
#pragma once

#include "platform/messages.h"

namespace qel::analysis {

class QtMessageBoxes final : public qel::platform::MessageBoxes {
public:
    int show(std::string_view text, std::string_view caption, uint32_t flags) override;
};

}  // namespace qel::analysis
