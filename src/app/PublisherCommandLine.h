/*
 * Turns command line options into settings of the simulated publisher, in two steps. AddTo binds
 * the fields to a CLI11 parser, and Apply hands the parsed values on in one go. The parser writes
 * into the fields by reference, so the object has to stay alive and in place until parsing is
 * done.
 */
#pragma once

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

#include "debug/PublisherDebugOptions.h"
#include "engine/publisher/Publisher.h"
#include "engine/publisher/PublisherSimOptions.h"

// The simulated publisher's options, shared by both executables.
struct PublisherCommandLine {
    std::string channel;
    // Negative means not given; the option itself accepts no negative number, so a delay of 0
    // still counts as given.
    float adDelay = -1.0f;
    std::string notReady;

    void AddTo(CLI::App& cli) {
        const auto name = [](const std::string& text) -> std::string {
            for (const char c : text)
                if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'))
                    return "letters, digits, '_' and '-' only";
            return text.empty() ? "names no channel" : "";
        };
        cli.add_option("--channel", channel,
                       "Store channel the simulated publisher reports (common, bh and sucai show "
                       "no ads; e.g. oppo or vivo do); default from the PublisherSimulation "
                       "settings: common")
            ->check(name);
        cli.add_option("--ad-delay", adDelay,
                       "Seconds a simulated video or interstitial stays on screen")
            ->check(CLI::NonNegativeNumber);
        cli.add_option("--ad-not-ready", notReady,
                       "Placements whose ads are never ready, comma-separated (e.g. "
                       "shop_mfzs,double_mfzs), or \"all\"");
    }

    // Before anything asks the publisher.
    void Apply() const {
        sw::PublisherSimOptions options;
        if (!channel.empty()) options.channel = channel;
        if (adDelay >= 0.0f) options.delaySeconds = adDelay;
        // The word "all" switches ads off as a whole instead of being read as a placement name.
        if (notReady == "all")
            options.adsReady = false;
        else
            options.notReadyPlacements = PublisherDebugOptions::SplitNames(notReady);
        sw::Publisher::SetSimulationOptions(options);
    }
};
