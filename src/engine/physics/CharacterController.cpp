#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace sw {

SW_REGISTER_COMPONENT(CharacterController)

void CharacterController::SetRadius(float radius) {
    if (radius == radius_) return;
    radius_ = radius;
    MarkChanged();
}

void CharacterController::SetHeight(float height) {
    if (height == height_) return;
    height_ = height;
    MarkChanged();
}

namespace {

constexpr int kMaxSlides = 4;
constexpr float kTiny = 1e-5f;
constexpr float kEdgeProbe = 0.02f;
constexpr float kEdgeRise = 0.1f;
const glm::vec3 kUp(0.0f, 1.0f, 0.0f);

// One Move: sweeps the capsule in the up, side and down passes of a stepping mover.
struct CapsuleMover {
    PhysicsWorld& world;
    const CharacterController& cc;
    float skin;
    float cosLimit;
    CollisionFlags flags = CollisionFlags::None;
    bool landedSteep = false;

    // Whether the capsule can stand where it touched. A rounded contact on an edge tilts the
    // normal, so a tilted hit is judged by the surface just beyond the contact point.
    bool Walkable(const glm::vec3& c, const PhysicsWorld::SweepHit& hit) {
        if (hit.normal.y >= cosLimit) return true;
        if (hit.normal.y <= kTiny) return false;
        glm::vec3 outward(hit.point.x - c.x, 0.0f, hit.point.z - c.z);
        const float len = glm::length(outward);
        if (len < kTiny) return false;
        outward /= len;
        // Bullet's rays miss surfaces they start within a margin of: start well above.
        PhysicsWorld::SweepHit below;
        const glm::vec3 from = hit.point + outward * kEdgeProbe + kUp * kEdgeRise;
        return world.RaycastController(cc, from, -kUp, 2.0f * kEdgeRise, below) &&
               std::fabs(below.point.y - hit.point.y) <= kEdgeProbe * 2.0f &&
               below.normal.y >= cosLimit;
    }

    // Straight move, stopping skin short of the first surface; returns the distance moved.
    float Straight(glm::vec3& c, const glm::vec3& dir, float distance) {
        PhysicsWorld::SweepHit hit;
        float travel = distance;
        if (world.SweepController(cc, c, dir, distance + skin, hit))
            travel = std::clamp(hit.distance - skin, 0.0f, distance);
        c += dir * travel;
        return travel;
    }

    // Moves with sliding. Side pass: surfaces are walls unless `climbSlopes` lets walkable
    // ones lift the capsule. Down pass: stops on walkable ground no higher than `maxGroundY`,
    // slides down anything else.
    void Slide(glm::vec3& c, const glm::vec3& motion, bool downPass, bool climbSlopes,
               float maxGroundY = std::numeric_limits<float>::infinity()) {
        glm::vec3 remaining = motion;
        for (int i = 0; i < kMaxSlides; ++i) {
            const float len = glm::length(remaining);
            if (len < kTiny) return;
            const glm::vec3 dir = remaining / len;
            PhysicsWorld::SweepHit hit;
            if (!world.SweepController(cc, c, dir, len + skin, hit)) {
                c += remaining;
                return;
            }
            const float travel = std::clamp(hit.distance - skin, 0.0f, len);
            c += dir * travel;
            glm::vec3 n = hit.normal;
            const bool walkable =
                downPass ? hit.point.y <= maxGroundY && Walkable(c, hit) : n.y >= cosLimit;
            if (downPass) {
                if (walkable) {
                    flags |= CollisionFlags::Below;
                    return;
                }
                landedSteep = true;
            } else if (!walkable || !climbSlopes) {
                flags |= CollisionFlags::Sides;
                n.y = 0.0f;
                const float nl = glm::length(n);
                n = nl > kTiny ? n / nl : -dir;
            }
            remaining = dir * (len - travel);
            remaining -= n * glm::dot(remaining, n);
            if (glm::dot(remaining, motion) <= 0.0f) return;
        }
    }
};

}  // namespace

void CharacterController::CapsuleSize(const glm::vec3& s, float& r, float& halfSegment) const {
    r = std::max(std::fabs(radius_) * std::max(std::fabs(s.x), std::fabs(s.z)), 1e-4f);
    const float h = std::max(std::fabs(height_ * s.y), 2.0f * r);
    halfSegment = 0.5f * h - r;
}

CollisionFlags CharacterController::Move(const glm::vec3& motion) {
    if (!isActiveAndEnabled()) {
        if (!warnedInactive_)
            Log::Warning("CharacterController.Move called on an inactive controller ('" +
                         gameObject()->name() + "')");
        warnedInactive_ = true;
        return CollisionFlags::None;
    }
    PhysicsWorld& world = PhysicsWorld::Get();
    Transform* t = transform();
    const glm::vec3 start = t->position();
    const glm::vec3 c0 = t->TransformPoint(center());
    const float skin = std::max(skinWidth, 1e-4f);
    const float cosLimit = std::cos(glm::radians(std::clamp(slopeLimit, 0.0f, 90.0f)));
    float r, halfSegment;
    CapsuleSize(t->lossyScale(), r, halfSegment);
    // Everything this move can touch (and the capsule itself) in line with the scene.
    const glm::vec3 reach = glm::abs(motion) + glm::vec3(r + 3.0f * skin + kEdgeRise) +
                            glm::vec3(0.0f, halfSegment + std::max(stepOffset, 0.0f), 0.0f);
    world.SyncRegion(glm::min(c0, start) - reach, glm::max(c0, start) + reach,
                     world.LayerMask(gameObject()->layer()));

    const glm::vec3 side(motion.x, 0.0f, motion.z);
    const float up = std::max(motion.y, 0.0f);
    const float down = std::max(-motion.y, 0.0f);
    const bool hasSide = glm::length(side) > kTiny;
    const bool moves = glm::length(motion) >= std::max(minMoveDistance, kTiny);

    const float footY = c0.y - halfSegment - r;
    CapsuleMover mover{world, *this, skin, cosLimit};
    glm::vec3 c = c0;
    auto attempt = [&](float step) {
        c = c0;
        mover.flags = CollisionFlags::None;
        mover.landedSteep = false;
        float climbed = 0.0f;
        if (up + step > kTiny) {
            climbed = mover.Straight(c, kUp, up + step);
            if (climbed + kTiny < up) mover.flags |= CollisionFlags::Above;
        }
        const float stepUsed = std::max(climbed - up, 0.0f);
        // While stepped up, everything met sideways is a wall: ledges are climbed by the step
        // and slopes by the down pass, never by the capsule's round bottom.
        if (hasSide) mover.Slide(c, side, false, stepUsed <= kTiny);
        // After a step, ground above the step height is the top of a wall, not a ledge.
        const float maxGround =
            stepUsed > kTiny ? footY + up + step + kTiny : std::numeric_limits<float>::infinity();
        if (down + stepUsed > kTiny)
            mover.Slide(c, -kUp * (down + stepUsed), true, false, maxGround);
        return stepUsed;
    };
    if (moves) {
        const float step = hasSide ? std::clamp(stepOffset, 0.0f, 2.0f * (halfSegment + r)) : 0.0f;
        const float used = attempt(step);
        // Stepping onto ground too steep to stand on is not a step: walk without it.
        if (used > kTiny && mover.landedSteep) attempt(0.0f);
    }

    CollisionFlags flags = mover.flags;
    bool grounded = HasFlag(flags, CollisionFlags::Below);
    if (!grounded && motion.y <= 0.0f) {
        PhysicsWorld::SweepHit hit;
        if (world.SweepController(*this, c, -kUp, 2.0f * skin, hit) && mover.Walkable(c, hit)) {
            grounded = true;
            flags |= CollisionFlags::Below;
        }
    }

    const glm::vec3 displacement = c - c0;
    if (displacement != glm::vec3(0.0f)) {
        t->SetPosition(start + displacement);
        world.ControllerMoved(*this);
    }
    const float dt = Time::deltaTime();
    velocity_ = dt > 0.0f ? displacement / dt : glm::vec3(0.0f);
    isGrounded_ = grounded;
    flags_ = flags;
    return flags;
}

}  // namespace sw
