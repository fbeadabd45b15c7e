/*
 * Puts the publisher's settings into the debug panel as options with getter and setter callbacks.
 * Register clears its earlier entries, then adds either one read-only channel text or three
 * editable options, depending on whether the SDK is the simulated one. The setters change the
 * simulation's settings in place, and placement lists pass through SplitNames and JoinNames as
 * comma-separated text.
 */
#include "debug/PublisherDebugOptions.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/publisher/Publisher.h"
#include "engine/publisher/SimulatedPublisherSdk.h"

namespace {

// Null when the installed SDK is of another type, so callers must test the result.
sw::SimulatedPublisherSdk* Simulation() {
    return dynamic_cast<sw::SimulatedPublisherSdk*>(&sw::Publisher::Sdk());
}

// Names reach the log and the ad overlay; a printable word is all a channel or a placement is.
bool IsName(std::string_view text) {
    if (text.empty() || text.size() > 64) return false;
    for (const char c : text)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}

}  // namespace

std::vector<std::string> PublisherDebugOptions::SplitNames(std::string_view text) {
    std::vector<std::string> names;
    size_t start = 0;
    // The end is included so that a trailing comma and empty text finish with one empty name,
    // which is dropped: for "a," start goes 0, 2, 3 and the result is {"a"}.
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view name = text.substr(start, end - start);
        while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        if (!name.empty()) names.emplace_back(name);
        start = end + 1;
    }
    return names;
}

std::string PublisherDebugOptions::JoinNames(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ",") + name;
    return text;
}

void PublisherDebugOptions::Register() {
    sw::IDebugPanel& panel = sw::Platform::DebugPanel();
    // Only the address matters: being static, it is the same on every call, so RemoveOwner finds
    // the options of an earlier Register.
    static const int kOwner = 0;
    panel.RemoveOwner(&kOwner);
    int order = 0;
    // Each use takes the next order number, so the options are numbered in the order they are
    // added below.
    const auto info = [&](const char* label) {
        return sw::DebugOptionInfo{label, kCategory, order++};
    };
    if (!Simulation()) {
        panel.AddText(&kOwner, info("Channel"), [] { return sw::Publisher::Sdk().ChannelName(); });
        return;
    }
    panel.AddText(
        &kOwner, info("Channel"),
        [] {
            // Looked up at call time because the callback outlives Register, and another SDK may
            // be installed by then.
            sw::SimulatedPublisherSdk* sim = Simulation();
            return sim ? sim->setting().Channel : std::string();
        },
        [](std::string value) {
            sw::SimulatedPublisherSdk* sim = Simulation();
            if (!sim) return;
            if (!IsName(value)) {
                sw::Log::Warning("Channel: \"" + value + "\" is no channel name");
                return;
            }
            sim->setting().Channel = value;
            sw::Log::Info("Publisher channel: " + value);
        });
    panel.AddFloat(
        &kOwner, info("AdDelaySeconds"),
        [] {
            sw::SimulatedPublisherSdk* sim = Simulation();
            return sim ? sim->setting().DelaySeconds : 0.0f;
        },
        [](float value) {
            // Negative delays become 0, and so does NaN, which fails the comparison.
            if (sw::SimulatedPublisherSdk* sim = Simulation())
                sim->setting().DelaySeconds = value >= 0.0f ? value : 0.0f;
        });
    panel.AddText(
        &kOwner, info("NotReadyPlacements"),
        [] {
            sw::SimulatedPublisherSdk* sim = Simulation();
            return sim ? JoinNames(sim->setting().NotReadyPlacements) : std::string();
        },
        [](std::string value) {
            sw::SimulatedPublisherSdk* sim = Simulation();
            if (!sim) return;
            std::vector<std::string> names = SplitNames(value);
            // One bad name rejects the whole list: the setting is assigned only after the loop, so
            // the earlier list stays.
            for (const std::string& name : names)
                if (!IsName(name)) {
                    sw::Log::Warning("NotReadyPlacements: \"" + name + "\" is no placement name");
                    return;
                }
            sim->setting().NotReadyPlacements = std::move(names);
        });
}
