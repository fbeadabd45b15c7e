/*
 * Keeps a component's event handlers tied to its own lifetime and forwards transform access to the
 * engine. Registration stores each handler in a map by type and puts an equal handle on the bus,
 * so that cleanup can walk the map and take the same handles off again. Cleanup is reached both
 * from OnDestroy and from a lifetime callback; whichever comes second finds an empty map.
 */
#include "game/flow/BaseGameObject.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/flow/GameEventManager.h"

// Until this has run, InstanceId() gives the member's initial 0.
void BaseGameObject::Awake() {
    // The engine has no separate integer id; the object's slot is unique among live objects.
    m_InstanceId = static_cast<int32_t>(gameObject()->InstanceSlot());
}

void BaseGameObject::OnDestroy() {
    RemoveAllEventHandles();
}

void BaseGameObject::RemoveAllEventHandles() {
    for (const auto& [type, handler] : m_GameEventListenerDic)
        GameEventManager::RemoveEventHandle(type, handler);
    m_GameEventListenerDic.clear();
}

void BaseGameObject::AppendEventHandle(GameEventType type, GameEventHandle listener) {
    auto it = m_GameEventListenerDic.find(type);
    if (it != m_GameEventListenerDic.end()) {
        sw::Log::Error("AppendEventHandle " + GameEventTypeToString(type) + " aready handle!");
        // The map holds this object's only copy of the old handle, so it leaves the bus before the
        // slot is overwritten; otherwise the old handler would go on being called.
        GameEventManager::RemoveEventHandle(type, it->second);
        it->second = listener;
    } else {
        m_GameEventListenerDic.emplace(type, listener);
    }
    // Moved only now, after the map has taken its copy.
    GameEventManager::AppendEventHandle(type, std::move(listener));
    // Also cleans up when a derived OnDestroy forgets the base call, or when the component
    // never woke; runs at once if the component is already destroyed.
    if (!m_boundToLifetime) {
        // One callback is enough for any number of types, because it clears whatever the map holds
        // when it runs.
        m_boundToLifetime = true;
        AddLifetimeCallback([this] { RemoveAllEventHandles(); });
    }
}

void BaseGameObject::SendEvent(GameEventType eventType, std::any param) {
    GameEventManager::SendEvent(eventType, std::move(param));
}

void BaseGameObject::RequestEvent(GameEventType eventType, std::any param) {
    GameEventManager::RequestEvent(eventType, std::move(param));
}

glm::vec3 BaseGameObject::Position() const {
    return transform()->position();
}
void BaseGameObject::SetPosition(const glm::vec3& value) {
    transform()->SetPosition(value);
}
glm::quat BaseGameObject::Rotation() const {
    return transform()->rotation();
}
void BaseGameObject::SetRotation(const glm::quat& value) {
    transform()->SetRotation(value);
}
glm::vec3 BaseGameObject::Scale() const {
    return transform()->localScale();
}
void BaseGameObject::SetScale(const glm::vec3& value) {
    transform()->SetLocalScale(value);
}
glm::vec3 BaseGameObject::LocalPosition() const {
    return transform()->localPosition();
}
void BaseGameObject::SetLocalPosition(const glm::vec3& value) {
    transform()->SetLocalPosition(value);
}
glm::quat BaseGameObject::LocalRotation() const {
    return transform()->localRotation();
}
void BaseGameObject::SetLocalRotation(const glm::quat& value) {
    transform()->SetLocalRotation(value);
}
glm::vec3 BaseGameObject::LossyScale() const {
    return transform()->lossyScale();
}
sw::Transform* BaseGameObject::Transform() const {
    return transform();
}
