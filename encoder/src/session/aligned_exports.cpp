// The library's allocator for hosts: blocks aligned to 32 bytes.
#include "qel_alloc.h"
#include "tavimake.h"

extern "C" QEL_EXPORT void *QEL_CALL qelmalloc(uint32_t size) {
    return qel::alignedAlloc(size);
}

extern "C" QEL_EXPORT void QEL_CALL qelfree(void *pointer) {
    qel::alignedFree(pointer);
}
