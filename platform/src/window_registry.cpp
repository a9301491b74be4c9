// The windows of this process by slot, and deliveries to them.
//
// A process may hold more than one copy of this code (a program's own and
// the one inside qelutil), yet it must have one table of windows: two tables
// would hand out the same handles and compete for one socket. So the copies
// share the table of the first copy published under the process-wide name
// QELWindowTable (qelutil exports it); a copy that finds none uses its own.
#include <dlfcn.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <mutex>

#include "platform/window_handles.h"
#include "window_transport.h"

namespace qel::platform {

namespace {

struct Slot {
    std::recursive_mutex delivering;  // held while the receiver runs
    WindowReceiver *receiver = nullptr;
    bool registered = true;
};

struct Registry {
    std::mutex lock;
    std::map<uint32_t, std::shared_ptr<Slot>> slots;
    uint32_t next = 1;
};

Registry &registry() {
    static Registry instance;
    return instance;
}

std::shared_ptr<Slot> findSlot(uint32_t index) {
    Registry &r = registry();
    std::lock_guard guard(r.lock);
    auto it = r.slots.find(index);
    return it == r.slots.end() ? nullptr : it->second;
}

bool isHere(WindowHandle window) {
    return processOfWindow(window) == getpid();
}

uint32_t slotOf(WindowHandle window) {
    return static_cast<uint32_t>(window % kWindowsPerProcess);
}

bool send(WindowHandle target, const transport::Request &request) {
    if (target == 0 || request.slot == 0) return false;
    return isHere(target) ? transport::deliverHere(request)
                          : transport::sendToProcess(processOfWindow(target), request);
}

}  // namespace

namespace transport {

bool deliverHere(const Request &request) {
    std::shared_ptr<Slot> slot = findSlot(request.slot);
    if (!slot) return false;
    std::lock_guard guard(slot->delivering);
    if (!slot->registered) return false;
    if (request.kind == Delivery::Query) return true;
    if (!slot->receiver) return false;
    if (request.kind == Delivery::Data)
        slot->receiver->receiveData({request.sender, request.value, request.count, request.data});
    else
        slot->receiver->receiveMessage(request.value);
    return true;
}

}  // namespace transport

namespace {

WindowHandle registerHere(WindowReceiver *receiver) {
    Registry &r = registry();
    uint32_t index = 0;
    {
        std::lock_guard guard(r.lock);
        for (uint32_t tried = 0; tried + 1 < kWindowsPerProcess && index == 0; ++tried) {
            const uint32_t candidate = r.next;
            r.next = r.next + 1 < kWindowsPerProcess ? r.next + 1 : 1;
            if (!r.slots.count(candidate)) index = candidate;
        }
        if (index == 0) return 0;
        auto slot = std::make_shared<Slot>();
        slot->receiver = receiver;
        r.slots.emplace(index, std::move(slot));
    }
    if (receiver) transport::listenForOtherProcesses();
    return WindowHandle(getpid()) * kWindowsPerProcess + index;
}

void unregisterHere(WindowHandle window) {
    if (window == 0 || !isHere(window)) return;
    std::shared_ptr<Slot> slot;
    {
        Registry &r = registry();
        std::lock_guard guard(r.lock);
        auto it = r.slots.find(slotOf(window));
        if (it == r.slots.end()) return;
        slot = std::move(it->second);
        r.slots.erase(it);
    }
    std::lock_guard guard(slot->delivering);
    slot->registered = false;
    slot->receiver = nullptr;
}

bool existsAnywhere(WindowHandle window) {
    return send(window, {transport::Delivery::Query, slotOf(window), 0, 0, nullptr, 0});
}

bool copyAnywhere(WindowHandle target, const CopyDataBlock &block) {
    if (block.count > 0 && !block.data) return false;
    return send(target, {transport::Delivery::Data, slotOf(target), block.sender, block.tag,
                         block.data, block.count});
}

bool messageAnywhere(WindowHandle target, uint32_t message) {
    return send(target, {transport::Delivery::Message, slotOf(target), 0, message, nullptr, 0});
}

// The operations the copies share, with a version so that a table laid out
// differently is never used.
struct WindowTable {
    uint32_t version;
    WindowHandle (*registerWindow)(WindowReceiver *);
    void (*unregisterWindow)(WindowHandle);
    bool (*exists)(WindowHandle);
    bool (*copyData)(WindowHandle, const CopyDataBlock &);
    bool (*message)(WindowHandle, uint32_t);
};

constexpr uint32_t kTableVersion = 1;
const WindowTable ownTable = {kTableVersion,  registerHere, unregisterHere,
                              existsAnywhere, copyAnywhere, messageAnywhere};

const WindowTable &table() {
    static const WindowTable *shared = [] {
        using Publisher = const void *(*)();
        auto publisher = reinterpret_cast<Publisher>(dlsym(RTLD_DEFAULT, "QELWindowTable"));
        auto *published = publisher ? static_cast<const WindowTable *>(publisher()) : nullptr;
        return published && published->version == kTableVersion ? published : &ownTable;
    }();
    return *shared;
}

}  // namespace

const void *windowTableOfThisCopy() {
    return &ownTable;
}

WindowHandle registerWindow(WindowReceiver *receiver) {
    return table().registerWindow(receiver);
}
void unregisterWindow(WindowHandle window) {
    table().unregisterWindow(window);
}
bool windowExists(WindowHandle window) {
    return table().exists(window);
}
bool sendCopyData(WindowHandle target, const CopyDataBlock &block) {
    return table().copyData(target, block);
}
bool sendWindowMessage(WindowHandle target, uint32_t message) {
    return table().message(target, message);
}

}  // namespace qel::platform
