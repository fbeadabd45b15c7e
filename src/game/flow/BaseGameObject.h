#pragma once

#include <any>
#include <cstdint>
#include <unordered_map>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "game/flow/GameEventHandle.h"
#include "game/flow/GameEventType.h"

namespace sw {
class Transform;
}

// Base of scene components that listen on the game event bus. Every handler registered
// through AppendEventHandle leaves the bus when the component is destroyed.
class BaseGameObject : public sw::Component {
public:
    // The engine's instance id of the component's scene object, set at creation.
    int32_t InstanceId() const { return m_InstanceId; }

    // Derived classes that override these call the base first.
    void Awake() override;
    void OnDestroy() override;

    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& value);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& value);
    // The local scale.
    glm::vec3 Scale() const;
    void SetScale(const glm::vec3& value);
    glm::vec3 LocalPosition() const;
    void SetLocalPosition(const glm::vec3& value);
    glm::quat LocalRotation() const;
    void SetLocalRotation(const glm::quat& value);
    glm::vec3 LossyScale() const;
    sw::Transform* Transform() const;

protected:
    // Registers on the bus and remembers the handler for removal at destruction. This object
    // keeps one handler per type: a second one for the same type is logged as an error and
    // replaces the first, which leaves the bus.
    void AppendEventHandle(GameEventType type, GameEventHandle listener);
    void SendEvent(GameEventType eventType, std::any param = {});
    void RequestEvent(GameEventType eventType, std::any param = {});

private:
    void RemoveAllEventHandles();

    int32_t m_InstanceId = 0;
    std::unordered_map<GameEventType, GameEventHandle> m_GameEventListenerDic;
    bool m_boundToLifetime = false;
};
