#pragma once

#include <string>
#include <string_view>
#include <vector>

// The simulated publisher's channel, ad delay and "not ready" placements in the debug panel
// (category "Publisher"), so a developer can switch to an ad channel in a running game. With
// a real SDK installed the channel is shown read-only and the rest is absent.
class PublisherDebugOptions {
public:
    static constexpr const char* kCategory = "Publisher";

    static void Register();

    // "a, b,c" -> {"a", "b", "c"}; empty names are dropped.
    static std::vector<std::string> SplitNames(std::string_view text);
    static std::string JoinNames(const std::vector<std::string>& names);
};
