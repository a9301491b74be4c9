/*
 * Routes both kinds of box through the platform's showMessage; they differ only in title and icon,
 * and neither returns the answer.
 */
#include "window_messages.h"

#include "platform/messages.h"

namespace qel::analysis {

namespace mb = qel::platform::mb;

void ShowInfo(std::string_view text) {
    qel::platform::showMessage(text, kApplicationTitle, mb::Ok | mb::IconQuestion);
}

void ShowError(std::string_view text) {
    qel::platform::showMessage(text, kErrorTitle, mb::Ok | mb::IconError);
}

}  // namespace qel::analysis
