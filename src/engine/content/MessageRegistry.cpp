/*
 * Keeps one process-wide table of named operations and calls them by text on a target's
 * components. Register fills the table, usually during static initialisation; Send and HasReceiver
 * scan it for each component, comparing the message text first and then letting accepts test the
 * component's type. Both skip components already asked to be destroyed.
 */
#include "engine/content/MessageRegistry.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace sw {

namespace {

struct Entry {
    std::string typeName;
    std::string message;
    MessageRegistry::Accepts accepts;
    MessageRegistry::Handler handler;
};

// Filled from static initialisers, so it must exist before the first of them runs.
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

}  // namespace

void MessageRegistry::Register(std::string typeName, std::string message, Accepts accepts,
                               Handler handler) {
    for (Entry& e : Entries()) {
        if (e.typeName == typeName && e.message == message) {
            // Replacing in place keeps the entry's position, which decides which handler wins in
            // Send.
            e.accepts = std::move(accepts);
            e.handler = std::move(handler);
            return;
        }
    }
    Entries().push_back(
        {std::move(typeName), std::move(message), std::move(accepts), std::move(handler)});
}

bool MessageRegistry::Send(GameObject& target, std::string_view message, Component* argument,
                           SendMessageOptions options) {
    bool received = false;
    // A receiver may add components while it runs; walk by index over the count at the start.
    const size_t count = target.components().size();
    // With 3 components at the start, one added by a handler is not called; if handlers cut the
    // list to 1, the second bound ends the loop.
    for (size_t i = 0; i < count && i < target.components().size(); ++i) {
        Component* c = target.components()[i].get();
        if (c->IsDestroyRequested()) continue;
        // The first accepted entry wins, so a component whose base and derived types both
        // registered the message runs one handler.
        for (const Entry& e : Entries()) {
            if (e.message != message) continue;
            if (!e.accepts(*c)) continue;
            e.handler(*c, argument);
            received = true;
            break;
        }
    }
    if (!received && options == SendMessageOptions::RequireReceiver)
        Log::Error("SendMessage " + std::string(message) + " has no receiver!");
    return received;
}

bool MessageRegistry::HasReceiver(const GameObject& target, std::string_view message) {
    for (const auto& c : target.components()) {
        if (c->IsDestroyRequested()) continue;
        for (const Entry& e : Entries()) {
            if (e.message != message) continue;
            if (e.accepts(*c)) return true;
        }
    }
    return false;
}

}  // namespace sw
