#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Component.h"

namespace sw {

class GameObject;

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

// Operations that content can name: a trigger's "Message", an authored event binding.
// Component types list the operations they offer once (SW_REGISTER_MESSAGE); a send calls
// the operation of that name on every component of the target object that has it.
class MessageRegistry {
public:
    // Whether a component is of the registering type (or derived from it).
    using Accepts = std::function<bool(const Component& receiver)>;
    // Calls the operation on an accepted component.
    using Handler = std::function<void(Component& receiver, Component* argument)>;

    // Registering a (type, message) pair again replaces the earlier one.
    static void Register(std::string typeName, std::string message, Accepts accepts,
                         Handler handler);

    // Every component of `target` offering `message` receives it, in component order. With
    // RequireReceiver, a message nobody took logs "SendMessage <message> has no receiver!".
    // True when at least one component received it.
    static bool Send(GameObject& target, std::string_view message, Component* argument = nullptr,
                     SendMessageOptions options = SendMessageOptions::RequireReceiver);

    // Whether some component of `target` offers `message`.
    static bool HasReceiver(const GameObject& target, std::string_view message);

    template <typename T, typename Method>
    static bool RegisterMethod(const char* typeName, const char* message, Method method) {
        Register(
            typeName, message,
            [](const Component& receiver) { return dynamic_cast<const T*>(&receiver) != nullptr; },
            [method](Component& receiver, Component* argument) {
                T* self = dynamic_cast<T*>(&receiver);
                if constexpr (std::is_invocable_v<Method, T*, Component*>) {
                    (self->*method)(argument);
                } else {
                    (void)argument;
                    (self->*method)();
                }
            });
        return true;
    }
};

}  // namespace sw

// In the component's .cpp, after SW_REGISTER_COMPONENT: makes Type::Method callable by name.
// The method takes no argument or the sender (sw::Component*).
#define SW_REGISTER_MESSAGE(Type, Method)                             \
    [[maybe_unused]] static const bool sw_message_##Type##_##Method = \
        ::sw::MessageRegistry::RegisterMethod<Type>(#Type, #Method, &Type::Method);
