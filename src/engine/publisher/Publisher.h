#pragma once

#include "engine/publisher/IPublisherSdk.h"
#include "engine/publisher/PublisherSimOptions.h"

namespace sw {

// Where the game finds the publisher SDK. Until the app installs one (not owned), a
// simulation built from the "PublisherSimulation" settings asset and the simulation options
// stands in.
class Publisher {
public:
    static IPublisherSdk& Sdk();
    // nullptr: the default again. Returns the one installed before (nullptr: the default).
    static IPublisherSdk* Install(IPublisherSdk* sdk);
    // Overrides for the default simulation (the command line's); it is rebuilt with them.
    static void SetSimulationOptions(const PublisherSimOptions& options);
    // Drops the installed SDK and the default simulation's state (tests).
    static void ResetToDefaults();
};

// Installs an SDK for a scope and puts the previous one back after; for tests.
class ScopedPublisherSdk {
public:
    explicit ScopedPublisherSdk(IPublisherSdk& sdk) : previous_(Publisher::Install(&sdk)) {}
    ~ScopedPublisherSdk() { Publisher::Install(previous_); }
    ScopedPublisherSdk(const ScopedPublisherSdk&) = delete;
    ScopedPublisherSdk& operator=(const ScopedPublisherSdk&) = delete;

private:
    IPublisherSdk* previous_;
};

}  // namespace sw
