/*
 * Maps component type names to their descriptors; the first registration of a name wins and later
 * ones return false.
 */
#include "engine/content/ComponentRegistry.h"

#include <unordered_map>

namespace sw {

namespace {
// Built on first use, so registrations during static initialisation in other source files find it
// ready.
std::unordered_map<std::string, ComponentType>& Types() {
    static std::unordered_map<std::string, ComponentType> types;
    return types;
}
}  // namespace

bool ComponentRegistry::Register(ComponentType type) {
    std::string name = type.name;
    return Types().emplace(std::move(name), std::move(type)).second;
}

const ComponentType* ComponentRegistry::Find(const std::string& name) {
    auto it = Types().find(name);
    return it == Types().end() ? nullptr : &it->second;
}

}  // namespace sw
