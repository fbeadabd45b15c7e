/*
 * Sends named messages to game objects and checks which components react. Lamp's methods are
 * registered under message names once for the whole program, and each handler adds to the lamp's
 * own log, so one string shows which calls arrived and in what order. Switch has no registered
 * methods and plays the component that ignores a message.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/content/MessageBinding.h"
#include "engine/content/MessageRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace {

struct Lamp : sw::Component {
    std::string log;
    void TurnOn() { log += "on;"; }
    // Uses the sender unchecked, so this message has to be sent with one.
    void TurnOnBy(sw::Component* sender) { log += "by " + sender->gameObject()->name() + ";"; }
};
struct BrightLamp : Lamp {};
struct Switch : sw::Component {};

// Runs during static initialization, before the tests send anything. The && stops at the first
// registration that returns false.
[[maybe_unused]] const bool registered =
    sw::MessageRegistry::RegisterMethod<Lamp>("Lamp", "TurnOn", &Lamp::TurnOn) &&
    sw::MessageRegistry::RegisterMethod<Lamp>("Lamp", "TurnOnBy", &Lamp::TurnOnBy);

TEST(MessageRegistry, EveryComponentOfferingTheMessageReceivesIt) {
    sw::Engine engine;
    sw::GameObject* go = sw::GameObject::Create("Hall");
    auto* a = go->AddComponent<Lamp>();
    go->AddComponent<Switch>();
    auto* b = go->AddComponent<BrightLamp>();  // derived types receive their base's messages
    auto* sender = sw::GameObject::Create("Door")->AddComponent<Switch>();

    EXPECT_TRUE(sw::MessageRegistry::Send(*go, "TurnOn"));
    EXPECT_TRUE(sw::MessageRegistry::Send(*go, "TurnOnBy", sender));
    EXPECT_EQ(a->log, "on;by Door;");
    EXPECT_EQ(b->log, "on;by Door;");
    EXPECT_TRUE(sw::MessageRegistry::HasReceiver(*go, "TurnOn"));
    EXPECT_FALSE(sw::MessageRegistry::HasReceiver(*sender->gameObject(), "TurnOn"));
}

TEST(MessageRegistry, AMessageNobodyTakesLogsOnlyWhenAReceiverIsRequired) {
    sw::Engine engine;
    sw::GameObject* go = sw::GameObject::Create("Hall");
    go->AddComponent<Switch>();
    sw::LogCapture log;
    EXPECT_FALSE(sw::MessageRegistry::Send(*go, "TurnOff", nullptr,
                                           sw::SendMessageOptions::DontRequireReceiver));
    EXPECT_FALSE(log.Contains(sw::LogLevel::Error, "SendMessage TurnOff has no receiver!"));
    // Without options a receiver is required, so the same kind of unanswered message now logs an
    // error.
    EXPECT_FALSE(sw::MessageRegistry::Send(*go, "TurnOff"));
    EXPECT_TRUE(log.Contains(sw::LogLevel::Error, "SendMessage TurnOff has no receiver!"));
}

TEST(MessageBinding, InvokesItsTargetAndSkipsAGoneOne) {
    sw::Engine engine;
    sw::GameObject* go = sw::GameObject::Create("Hall");
    auto* lamp = go->AddComponent<Lamp>();
    std::vector<sw::MessageBinding> list(2);
    list[0].Target.Reset(go);
    list[0].Message = "TurnOn";
    list[1].Message = "TurnOn";  // no target: nothing
    sw::MessageBinding::InvokeAll(list);
    // If the entry without a target had reached the lamp too, the log would read "on;on;".
    EXPECT_EQ(lamp->log, "on;");
}

}  // namespace
