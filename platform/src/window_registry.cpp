// The windows of this process by slot, and deliveries to them.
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

WindowHandle registerWindow(WindowReceiver *receiver) {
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

void unregisterWindow(WindowHandle window) {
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

bool windowExists(WindowHandle window) {
    return send(window, {transport::Delivery::Query, slotOf(window), 0, 0, nullptr, 0});
}

bool sendCopyData(WindowHandle target, const CopyDataBlock &block) {
    if (block.count > 0 && !block.data) return false;
    return send(target, {transport::Delivery::Data, slotOf(target), block.sender, block.tag,
                         block.data, block.count});
}

bool sendWindowMessage(WindowHandle target, uint32_t message) {
    return send(target, {transport::Delivery::Message, slotOf(target), 0, message, nullptr, 0});
}

}  // namespace qel::platform
