#pragma once

#include <cstdint>

#include "engine/physics/Collider.h"

namespace sw {

// What a CharacterController::Move ran into.
enum class CollisionFlags : uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<uint8_t>(a) & static_cast<uint8_t>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) {
    return a = a | b;
}
constexpr bool HasFlag(CollisionFlags set, CollisionFlags flag) {
    return (set & flag) != CollisionFlags::None;
}

// An upright capsule moved by the game with Move(): it slides along what it hits, steps
// over ledges up to stepOffset and only walks up slopes up to slopeLimit. It applies no
// gravity of its own; the game moves it down each frame. Our own mover over Bullet's
// capsule sweeps, because Bullet's kinematic controller sinks and creeps along walls.
class CharacterController final : public Collider {
    SW_COMPONENT(CharacterController)
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }  // total, caps included
    void SetHeight(float height);
    float stepOffset = 0.3f;
    float slopeLimit = 45.0f;  // degrees
    float skinWidth = 0.08f;   // gap kept to every surface
    float minMoveDistance = 0.001f;

    // Moves by `motion` (world units) with collision; updates isGrounded.
    CollisionFlags Move(const glm::vec3& motion);

    bool isGrounded() const { return isGrounded_; }
    CollisionFlags collisionFlags() const { return flags_; }
    // Displacement of the last Move per second of game time.
    const glm::vec3& velocity() const { return velocity_; }

    // The capsule for an object of this lossy scale: radius and half the length of the
    // segment between the cap centres.
    void CapsuleSize(const glm::vec3& lossyScale, float& scaledRadius, float& halfSegment) const;

    ColliderShape shapeType() const override { return ColliderShape::Capsule; }

    static void Reflect(Fields<CharacterController>& f) {
        ReflectCenter(f);
        f.Field("radius", &CharacterController::radius_)
            .Field("height", &CharacterController::height_)
            .Field("stepOffset", &CharacterController::stepOffset)
            .Field("slopeLimit", &CharacterController::slopeLimit)
            .Field("skinWidth", &CharacterController::skinWidth)
            .Field("minMoveDistance", &CharacterController::minMoveDistance);
    }

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    bool isGrounded_ = false;
    CollisionFlags flags_ = CollisionFlags::None;
    glm::vec3 velocity_{0.0f};
    bool warnedInactive_ = false;
};

}  // namespace sw
