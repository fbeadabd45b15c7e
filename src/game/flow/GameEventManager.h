#pragma once

#include <any>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/flow/GameEvent.h"
#include "game/flow/GameEventHandle.h"
#include "game/flow/GameEventType.h"

// The game event bus: a process-wide table from event type to its handlers in registration
// order, with synchronous delivery, plus a deferred queue with cancellation.
//
// Handlers may add or remove handlers (of any type) while a send is delivered: a removed
// handler is not called any more, an added one first hears the next send. Handles whose
// scene object was destroyed are skipped and dropped from their list.
class GameEventManager {
public:
    // Appends at the end of the type's list; a handle appended twice is called twice.
    static void AppendEventHandle(GameEventType type, GameEventHandle listener);
    // Removes the first handle equal to `listener`; nothing when there is none.
    static void RemoveEventHandle(GameEventType type, const GameEventHandle& listener);
    // Empties the type's list.
    static void RemoveEventHandle(GameEventType type);

    // Builds an event and delivers it at once to every handler of its type, in list order,
    // all with the same record. A handler's exception stops the delivery and reaches the caller.
    static void SendEvent(GameEventType type, std::any param = {});
    // The same for the first type whose enumerator name equals `eventName` exactly.
    static void SendEvent(std::string_view eventName, std::any param = {});

    // Queues an event for DrainEventQueue and returns its id.
    static int32_t RequestEvent(GameEventType type, std::any param = {});
    // Disables the queued event with this id; it stays queued and is skipped when drained.
    static void CancelEvent(int32_t eventId);
    // Delivers queued events in order until the queue is empty, including events that
    // handlers queue meanwhile; disabled ones are dropped.
    static void DrainEventQueue();

    // Handles registered for the type (destroyed objects' handles included until dropped).
    static size_t HandleCount(GameEventType type);
    static size_t QueuedEventCount();

    // Tests only: empties every list and the queue. The serial id counter keeps counting.
    static void ResetForTests();

private:
    static void Deliver(GameEvent& e);
};
