/*
 * Hands out one process-wide SDK: an installed pointer wins, otherwise a simulation is built on
 * first request and kept. Install swaps only the pointer, so that simulation keeps its state while
 * another SDK is in place.
 */
#include "engine/publisher/Publisher.h"

#include <memory>

#include "engine/publisher/SimulatedPublisherSdk.h"

namespace sw {

namespace {

struct Registry {
    IPublisherSdk* installed = nullptr;
    std::unique_ptr<SimulatedPublisherSdk> fallback;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

IPublisherSdk& Publisher::Sdk() {
    Registry& r = TheRegistry();
    if (r.installed) return *r.installed;
    if (!r.fallback) r.fallback = SimulatedPublisherSdk::FromAssets();
    return *r.fallback;
}

IPublisherSdk* Publisher::Install(IPublisherSdk* sdk) {
    Registry& r = TheRegistry();
    IPublisherSdk* previous = r.installed;
    r.installed = sdk;
    return previous;
}

// Destroys the simulation, so references to it from earlier Sdk() calls dangle.
void Publisher::ResetToDefaults() {
    Registry& r = TheRegistry();
    r.installed = nullptr;
    r.fallback.reset();
}

}  // namespace sw
