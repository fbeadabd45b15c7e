#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"

namespace sw {

// A component type that content files can name.
struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    ComponentHooks hooks;
    const TypeFields* fields = nullptr;
};

class ComponentRegistry {
public:
    static bool Register(ComponentType type);
    static const ComponentType* Find(const std::string& name);
};

template <typename T>
bool RegisterComponentType(const char* name) {
    ComponentType type;
    type.name = name;
    type.create = [] { return std::make_unique<T>(); };
    type.hooks = HooksOf<T>();
    if constexpr (Reflected<T>) {
        type.fields = &FieldsOf<T>();
    } else {
        static const TypeFields none;
        type.fields = &none;
    }
    return ComponentRegistry::Register(std::move(type));
}

}  // namespace sw

// In a component class body: names the type for content files and the debug inspector.
#define SW_COMPONENT(Type)                  \
public:                                     \
    const char* TypeName() const override { \
        return #Type;                       \
    }

// In the component's .cpp, inside its namespace: makes the type loadable by name.
#define SW_REGISTER_COMPONENT(Type)                           \
    [[maybe_unused]] static const bool sw_registered_##Type = \
        ::sw::RegisterComponentType<Type>(#Type);
