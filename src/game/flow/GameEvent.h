#pragma once

#include <any>
#include <cstdint>

#include "game/flow/GameEventType.h"

// One notification of the game event bus. Every handler of a send receives the same record.
class GameEvent {
public:
    // Takes the next serial id from the process-wide counter.
    GameEvent(GameEventType eventType, float timeStamp, std::any param);

    GameEventType EventType;
    float TimeStamp;
    // The payload; what it holds depends on EventType (empty for none).
    std::any Param;
    int32_t EventId;

    bool IsValid() const { return m_enable; }
    void Enable() { m_enable = true; }
    void Disable() { m_enable = false; }

private:
    bool m_enable = true;

    static int32_t s_EventIndex;
};
