#include "game/stage/SinMove.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/Time.h"

SW_REGISTER_COMPONENT(SinMove)

glm::vec3 SinMove::PositionAt(float count) const {
    // Second 0 is an authoring error; stand in the middle rather than at NaN.
    const float x =
        Second != 0.0f ? Width * std::sin(count / Second * glm::pi<float>()) * 0.5f : 0.0f;
    return transform()->TransformPoint(glm::vec3(x, 0.0f, 0.0f));
}

void SinMove::Start() {
    m_Count = StartSecond;
}

void SinMove::Update() {
    m_Count += sw::Time::deltaTime();
    if (sw::Transform* c = Contents.Get()) c->SetPosition(PositionAt(m_Count));
}
