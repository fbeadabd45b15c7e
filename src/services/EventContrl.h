#pragma once

#include <map>
#include <string>

// Publisher analytics: events handed straight to the publisher SDK's custom-event and level
// reports.
class EventContrl {
public:
    static inline int InGameTime = 5;
    static inline bool isGmaing = false;

    static void Event(const std::string& _event, const std::map<std::string, std::string>& dic);
    static void Event(const std::string& _event);
    // The one value goes out as the parameter "level".
    static void Event(const std::string& _event, const std::string& _level);
    // "start", "fail" or "final"; any other type reports nothing.
    static void Event_levle(const std::string& type, const std::string& _level);
};
