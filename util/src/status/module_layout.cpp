/*
 * Reads a program's QELModule record: whether it asks for windows, and its dialog template copied
 * into a platform DialogLayout. Null strings become empty strings. A null module or template means
 * no windows and no dialog.
 */
#include "status/module_layout.h"

namespace qel::util {

bool programWantsWindows(const QELModule *module) {
    return module && module->windows;
}

std::optional<platform::DialogLayout> dialogLayoutOf(const QELModule *module) {
    if (!module || !module->dialog) return std::nullopt;
    const QELDialogTemplate &source = *module->dialog;
    platform::DialogLayout layout;
    layout.caption = source.caption ? source.caption : "";
    layout.width = source.width;
    layout.height = source.height;
    layout.iconFile = module->dialogIcon ? module->dialogIcon : "";
    // A null item array gives a layout with no items, whatever itemCount says.
    for (uint32_t i = 0; source.items && i < source.itemCount; ++i) {
        const QELDialogItem &item = source.items[i];
        platform::DialogItem target;
        target.id = item.id;
        // Kinds above QEL_ITEM_DEFAULT_BUTTON fall back to Text, so an unknown kind still shows as
        // text.
        target.kind = item.kind <= QEL_ITEM_DEFAULT_BUTTON ? platform::DialogItem::Kind(item.kind)
                                                           : platform::DialogItem::Text;
        target.text = item.text ? item.text : "";
        target.x = item.x;
        target.y = item.y;
        target.width = item.width;
        target.height = item.height;
        layout.items.push_back(std::move(target));
    }
    return layout;
}

}  // namespace qel::util
