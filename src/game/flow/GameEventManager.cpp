/*
 * Routes events to handlers kept in one list per type, all inside a single process-wide table. A
 * send builds its event on the stack and hands it to Deliver at once, while a request waits in the
 * queue until DrainEventQueue hands it to the same Deliver. Each list counts the deliveries
 * running on it: above zero, entries are only marked as removed, and the last delivery to end
 * compacts the list. The table has no lock, so calls must not overlap between threads.
 */
#include "game/flow/GameEventManager.h"

#include <deque>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/core/Log.h"

namespace {

struct HandleList {
    struct Entry {
        GameEventHandle handle;
        bool removed = false;
    };
    // A deque keeps the handle being called in place when a handler appends to this list.
    std::deque<Entry> entries;
    // Goes above 1 when a handler sends its own type again: the inner send makes it 2, and only
    // the return to 0 lets the list shrink.
    int delivering = 0;
    bool needsCompaction = false;

    void Compact() {
        std::erase_if(entries, [](const Entry& e) { return e.removed || !e.handle.IsAlive(); });
        needsCompaction = false;
    }
};

struct Tables {
    // A type's list is created on its first registration and only ever emptied.
    std::unordered_map<GameEventType, HandleList> s_EventHandleListMap;
    std::deque<GameEvent> s_EventQueue;
};

// Lives for the whole process; never destroyed, so components torn down during static
// destruction can still unregister.
Tables& Bus() {
    static Tables* tables = new Tables();
    return *tables;
}

// Looks up without creating, so removing or counting an unknown type adds no empty list. The
// pointer survives later registrations, since a rehash of unordered_map leaves its elements in
// place.
HandleList* FindList(GameEventType type) {
    auto& map = Bus().s_EventHandleListMap;
    auto it = map.find(type);
    return it == map.end() ? nullptr : &it->second;
}

}  // namespace

void GameEventManager::AppendEventHandle(GameEventType type, GameEventHandle listener) {
    HandleList& list = Bus().s_EventHandleListMap[type];
    // Clears out dead handles here too, as a type that is registered often but rarely sent would
    // otherwise collect them.
    if (list.delivering == 0) list.Compact();
    list.entries.push_back({std::move(listener), false});
}

void GameEventManager::RemoveEventHandle(GameEventType type, const GameEventHandle& listener) {
    HandleList* list = FindList(type);
    if (!list) return;
    for (auto it = list->entries.begin(); it != list->entries.end(); ++it) {
        // Marked entries are passed over, so for a handle appended twice the second removal
        // reaches the second copy.
        if (it->removed || !(it->handle == listener)) continue;
        if (list->delivering > 0) {
            it->removed = true;
            list->needsCompaction = true;
        } else {
            // Erasing invalidates the iterator, so the loop has to be left right after it.
            list->entries.erase(it);
        }
        return;
    }
}

void GameEventManager::RemoveEventHandle(GameEventType type) {
    HandleList* list = FindList(type);
    if (!list) return;
    if (list->delivering > 0) {
        for (auto& e : list->entries) e.removed = true;
        list->needsCompaction = true;
    } else {
        list->entries.clear();
    }
}

void GameEventManager::Deliver(GameEvent& e) {
    HandleList* list = FindList(e.EventType);
    if (!list) return;
    // A guard object, so that the count also drops when a handler throws.
    struct DeliveryScope {
        HandleList& list;
        explicit DeliveryScope(HandleList& l) : list(l) { ++list.delivering; }
        ~DeliveryScope() {
            if (--list.delivering == 0 && list.needsCompaction) list.Compact();
        }
    } scope(*list);
    // Entries are only marked, never erased, while a delivery runs; the count is fixed so
    // that handlers added meanwhile wait for the next send.
    const size_t count = list->entries.size();
    for (size_t i = 0; i < count; ++i) {
        HandleList::Entry& entry = list->entries[i];
        if (entry.removed) continue;
        if (!entry.handle.IsAlive()) {
            list->needsCompaction = true;
            continue;
        }
        entry.handle(e);
    }
}

void GameEventManager::SendEvent(GameEventType type, std::any param) {
    GameEvent e(type, 0.0f, std::move(param));
    Deliver(e);
}

void GameEventManager::SendEvent(std::string_view eventName, std::any param) {
    for (const auto& [value, name] : kGameEventTypeNames) {
        if (name == eventName) {
            SendEvent(value, std::move(param));
            return;
        }
    }
    sw::Log::Error("EventType [" + std::string(eventName) + "] not found");
}

int32_t GameEventManager::RequestEvent(GameEventType type, std::any param) {
    auto& queue = Bus().s_EventQueue;
    queue.emplace_back(type, 0.0f, std::move(param));
    return queue.back().EventId;
}

void GameEventManager::CancelEvent(int32_t eventId) {
    // Reaches only events still in the queue; one that DrainEventQueue has already taken off is
    // delivered to the end.
    for (auto& e : Bus().s_EventQueue)
        if (e.EventId == eventId) e.Disable();
}

void GameEventManager::DrainEventQueue() {
    auto& queue = Bus().s_EventQueue;
    while (!queue.empty()) {
        // Taken off the queue first: handlers may queue more or drain themselves.
        GameEvent e = std::move(queue.front());
        queue.pop_front();
        if (e.IsValid()) Deliver(e);
    }
}

size_t GameEventManager::HandleCount(GameEventType type) {
    const HandleList* list = FindList(type);
    if (!list) return 0;
    size_t n = 0;
    for (const auto& e : list->entries)
        if (!e.removed) ++n;
    return n;
}

size_t GameEventManager::QueuedEventCount() {
    return Bus().s_EventQueue.size();
}

void GameEventManager::ResetForTests() {
    for (auto& [type, list] : Bus().s_EventHandleListMap) {
        (void)type;
        // A reset from inside a handler marks entries instead of erasing the one being called.
        if (list.delivering > 0) {
            for (auto& e : list.entries) e.removed = true;
            list.needsCompaction = true;
        } else {
            list.entries.clear();
        }
    }
    Bus().s_EventQueue.clear();
}
