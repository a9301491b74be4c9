// qelutil's own allocator: 32-byte-aligned blocks, with a message when
// memory runs out.
#include "platform/messages.h"
#include "qel_alloc.h"
#include "qelutil_utilities.h"

extern "C" {

QEL_EXPORT void *QEL_CALL qelmalloc(uint32_t size) {
    if (size == 0 || size == UINT32_MAX) return nullptr;
    void *block = qel::alignedAlloc(size);
    if (!block) {
        namespace mb = qel::platform::mb;
        qel::platform::showMessage("Error: ran out of memory!", "Memory Error",
                                   mb::Ok | mb::IconError);
    }
    return block;
}

QEL_EXPORT void QEL_CALL qelfree(void *pointer) {
    qel::alignedFree(pointer);
}

}  // extern "C"
