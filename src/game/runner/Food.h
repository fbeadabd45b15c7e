#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "game/flow/IBaseGameObject.h"
#include "game/runner/FoodCatalogue.h"
#include "game/runner/FoodType.h"

namespace sw {
class GameObject;
class Renderer;
class SphereCollider;
class Collider;
}  // namespace sw
class AutoRotate;

// One ingredient: stands and spins on the course, rides in the runner's stack as a link in
// the chain bottom slice -> items -> upper slice, and is thrown away as a physical copy.
// The runner's two bread slices are Food items too.
class Food : public sw::Component, public IBaseGameObject {
    SW_COMPONENT(Food)
public:
    using FoodType = ::FoodType;

    enum class State : int32_t { IDLE = 0, RIDE = 1, DROP = 2, PUTON = 3 };

    // Layer of items on the stack (see Player::SetUpLayers): only the course's own objects
    // concern them, not the runner they ride.
    static constexpr int kStackedLayer = 13;

    // Trigger sphere radius on the course and while riding.
    float IdleColliderRadius = 0.5f;
    float RideColliderRadius = 0.5f;
    // Course look and sandwich look; either may be missing.
    sw::Ref<sw::GameObject> OnStageContents;
    sw::Ref<sw::GameObject> CoockedContents;

    float FOOD_POS_DAMPING_POW = 0.95f;
    float FOOD_ROT_DAMPING_POW = 0.4f;
    // Starts every run inactive until a gate reveals it.
    bool InitialHide = false;
    // Visual part whose meshes get a paintable copy; optional.
    sw::Ref<sw::GameObject> PaintTarget;
    std::shared_ptr<sw::Material> PaintMaterial;

    // Display names by FoodType value.
    static const std::vector<std::string> foodName;

    // Progress of the put-on flight (0..1) and its control points.
    float PutOnT = 0.0f;
    glm::vec3 PutOnWayPoint0{0.0f};
    glm::vec3 PutOnWayPoint1{0.0f};

    FoodType Type = FoodType::TOMATO;
    // Base to the base of the item on top, in local units.
    float Height = 0.1f;
    // Base clearance used while the item below is being put on.
    float GroundHeight = 0.0f;
    // Squash factor on Height.
    float HeightPow = 1.0f;

    // --- links ---
    Food* Parent() const { return _parent.Get(); }
    Food* Child() const { return _child.Get(); }
    // Sets Parent; with the put-on animation off a new parent switches to the sandwich look.
    void SetParent(Food* parent);
    void SetChild(Food* child);
    void AddChild(Food* food);
    // Puts childFood between this item and its current child.
    void InsertChild(Food* childFood);
    // Rests directly on `parent` (the upper slice on the bottom slice).
    void LinkParent(Food* parent);
    // Leaves the chain; the neighbours are joined.
    void RemoveLink();

    // --- stack entry and exit ---
    void RidePlayer(Food* parent);
    // Leaves the stack and is replaced by a falling physical copy.
    void Drop(bool addForce, bool addTorque);
    glm::vec3 GetBottomPosition() const;
    // Where the base of the next item goes.
    glm::vec3 GetUpperPosition() const;

    // --- looks ---
    void SetCoocked(bool coocked);
    void Hide();
    void Show();

    // --- stack movement ---
    // The tuning the movement reads, taken once for a walk of the whole stack.
    struct StackTuning {
        bool getFoodAnim = false;
        float posDamping = 0.95f;
        float rotDamping = 0.4f;
        static StackTuning Read();
    };
    // One frame of following the parent.
    void UpdateTransform() { UpdateTransform(StackTuning::Read()); }
    void UpdateTransform(const StackTuning& tuning);
    // Snaps onto the parent.
    void FixTransfom();
    float GetPutOnT() const { return PutOnT; }
    bool IsPutOn() const { return m_State == State::PUTON; }
    State state() const { return m_State; }
    void UpdatePosition(const glm::vec3& target, float pow);
    void UpdateRotation(float pow);
    void UpdateRotationPutOn(const glm::vec3& target, const glm::vec3& pos);

    // --- kinds ---
    static std::string_view GetName(FoodType type) { return FoodCatalogue::GetName(type); }
    static bool IsBad(FoodType type) { return FoodCatalogue::IsBad(type); }
    static bool IsHot(FoodType type) { return FoodCatalogue::IsHot(type); }
    bool IsBad() const { return IsBad(Type); }
    // A pepper, or painted more than once since the last Initialize.
    bool IsHot() const;

    // --- other ---
    void Initialize() override;
    void UpdateConfig() { UpdateConfig(StackTuning::Read()); }
    void UpdateConfig(const StackTuning& tuning);
    void OnPaint(int paintType);
    int32_t PaintCount() const { return m_PaintCount; }
    // Builds the paintable copy of PaintTarget once.
    void CreatePaintMesh();

    void Awake() override;
    void OnTriggerEnter(sw::Collider& other) override;

    static void Reflect(sw::Fields<Food>& f) {
        f.Field("IdleColliderRadius", &Food::IdleColliderRadius)
            .Field("RideColliderRadius", &Food::RideColliderRadius)
            .Field("OnStageContents", &Food::OnStageContents)
            .Field("CoockedContents", &Food::CoockedContents)
            .Field("InitialHide", &Food::InitialHide)
            .Field("PaintTarget", &Food::PaintTarget)
            .Field("PaintMaterial", &Food::PaintMaterial)
            .Field("Type", &Food::Type)
            .Field("Height", &Food::Height)
            .Field("GroundHeight", &Food::GroundHeight);
    }

private:
    void SetColliderRadius(float radius);
    void SetAutoRotateEnabled(bool enabled);
    void CollectRenderers(std::vector<sw::Ref<sw::Renderer>>& out) const;

    sw::Ref<sw::SphereCollider> m_Collider;
    sw::Ref<AutoRotate> m_AutoRotate;
    sw::Ref<Food> _parent;
    sw::Ref<Food> _child;
    std::vector<sw::Ref<sw::Renderer>> m_RendererList;
    bool m_rendererListCollected = false;
    int m_CourseLayer = 0;
    bool m_bCreatePanitMesh = false;
    State m_State = State::IDLE;
    int32_t m_PaintCount = 0;
};
