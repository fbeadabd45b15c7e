#include "game/flow/GameEvent.h"

#include <utility>

int32_t GameEvent::s_EventIndex = 0;

GameEvent::GameEvent(GameEventType eventType, float timeStamp, std::any param)
    : EventType(eventType), TimeStamp(timeStamp), Param(std::move(param)), EventId(s_EventIndex) {
    // Wraps instead of overflowing (undefined for a signed counter) after 2^31 events.
    s_EventIndex = static_cast<int32_t>(static_cast<uint32_t>(s_EventIndex) + 1u);
}
