/*
 * Picks the SDK the game talks to: an installed one wins, otherwise a simulation is built on the
 * first request and then reused. All calls share one registry, and nothing locks it.
 */
#include "engine/publisher/Publisher.h"

#include <memory>

#include "engine/publisher/SimulatedPublisherSdk.h"

namespace sw {

namespace {

struct Registry {
    IPublisherSdk* installed = nullptr;
    std::unique_ptr<SimulatedPublisherSdk> fallback;
    PublisherSimOptions options;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

IPublisherSdk& Publisher::Sdk() {
    Registry& r = TheRegistry();
    if (r.installed) return *r.installed;
    if (!r.fallback) r.fallback = SimulatedPublisherSdk::FromAssets(r.options);
    return *r.fallback;
}

IPublisherSdk* Publisher::Install(IPublisherSdk* sdk) {
    Registry& r = TheRegistry();
    IPublisherSdk* previous = r.installed;
    r.installed = sdk;
    return previous;
}

void Publisher::SetSimulationOptions(const PublisherSimOptions& options) {
    Registry& r = TheRegistry();
    r.options = options;
    // Dropped so that the next Sdk call that needs it builds one with the new options; references
    // to the old simulation become invalid here.
    r.fallback.reset();
}

void Publisher::ResetToDefaults() {
    Registry& r = TheRegistry();
    r.installed = nullptr;
    r.fallback.reset();
    r.options = {};
}

}  // namespace sw
