#include "switch_find.h"

#include "text_bytes.h"

namespace qel::util {

namespace {

bool hasForm(const unsigned char *after, SwitchForm form) {
    switch (form) {
        case SwitchForm::Flag:
            return after[0] <= 47;  // the end, a blank or !"#$%&'()*+,-./
        case SwitchForm::Number:
            return isDigit(after[0]) || (after[0] == '-' && isDigit(after[1]));
        case SwitchForm::Text:
            return after[0] > 32;
    }
    return false;
}

}  // namespace

char *findSwitch(char *string, char letter, SwitchForm form) {
    for (char *slash = string; (slash = std::strchr(slash, '/')) != nullptr; ++slash) {
        const auto *bytes = reinterpret_cast<const unsigned char *>(slash);
        // A '/' at the very end has no letter (and nothing may be read past it).
        if (bytes[1] == '\0') return nullptr;
        if (upperAscii(bytes[1]) == static_cast<unsigned char>(letter) && hasForm(bytes + 2, form))
            return slash;
    }
    return nullptr;
}

}  // namespace qel::util
