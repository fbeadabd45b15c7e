/*
 * Carries one food item from the course through the runner's stack to its fall. The stack is a
 * doubly linked chain: the parent is the item below, the child the one above, and a newcomer is
 * inserted directly above its parent. Once linked, the item chases its parent's upper point every
 * time it is updated, first on a curved flight (PUTON), then by easing (RIDE), so parents should
 * be moved before their children. Setup also merges the item's paintable meshes into one visible
 * copy and one copy that catches paint, sharing the merged mesh with identical items.
 */
#include "game/runner/Food.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "audio/SoundManager.h"
#include "data/OptionSetting.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshCombiner.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PaintTarget.h"
#include "engine/render/Renderer.h"
#include "game/flow/GameEventManager.h"
#include "game/flow/GameManager.h"
#include "game/runner/Player.h"
#include "game/stage/AutoRotate.h"
#include "util/Bezier.h"

SW_REGISTER_COMPONENT(Food)

namespace {

// Layer of the paintable copies of bread and food.
constexpr int kPaintLayer = 10;

// Rotation facing `forward` with its up axis as close to `up` as the facing allows.
void SetLookRotation(sw::Transform* t, const glm::vec3& forward, const glm::vec3& up) {
    t->LookAt(t->position() + forward, up);
}

// Paint meshes by what they are built from: every copy of one item shares one mesh (and so
// one triangle tree in the physics world), instead of each placed item holding its own.
struct PaintMeshEntry {
    // Weak, so the cache alone never keeps a combined mesh alive; it lasts as long as the copies
    // that use it.
    std::weak_ptr<const sw::Mesh> mesh;
    // Keep the source meshes, whose addresses are in the key, from being reused.
    std::vector<std::shared_ptr<const sw::Mesh>> sources;
};
// An entry whose mesh has died stays, with its sources, until the next miss sweeps it out.
std::map<std::vector<uint64_t>, PaintMeshEntry> g_paintMeshes;

// From the local placements, not by inverting the world matrix: copies of one item must
// give the same bits wherever they stand.
glm::mat4 MatrixToAncestor(const sw::Transform* t, const sw::Transform* ancestor) {
    // Each step puts the parent's local matrix in front, giving outermost * ... * t. The
    // ancestor's own placement is left out, so t == ancestor yields the identity; if the ancestor
    // is not above t, the walk ends at the root.
    glm::mat4 m(1.0f);
    for (; t && t != ancestor; t = t->parent()) {
        const glm::mat3 r = glm::mat3_cast(t->localRotation());
        const glm::vec3 s = t->localScale();
        // Translation * rotation * scale written out by columns: each rotation axis times its
        // scale, then the local position.
        m = glm::mat4(glm::vec4(r[0] * s.x, 0.0f), glm::vec4(r[1] * s.y, 0.0f),
                      glm::vec4(r[2] * s.z, 0.0f), glm::vec4(t->localPosition(), 1.0f)) *
            m;
    }
    return m;
}

std::vector<uint64_t> PaintMeshKey(const std::vector<sw::CombineInstance>& parts) {
    std::vector<uint64_t> key;
    // One mesh address plus 16 matrix elements for each part, so two parts make 34 entries.
    key.reserve(parts.size() * 17);
    for (const sw::CombineInstance& part : parts) {
        // Identity, not content: two meshes with equal vertices but different addresses get
        // different keys. The order of the parts counts too.
        key.push_back(reinterpret_cast<uintptr_t>(part.mesh.get()));
        // Bits, not values: the key tells apart what the combiner would (memcpy, as the web
        // toolchain's library has no bit_cast).
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) {
                // Comparing bits also keeps 0.0 and -0.0 apart, and gives the map a strict order
                // even for NaN.
                uint32_t bits = 0;
                const float value = part.transform[c][r];
                std::memcpy(&bits, &value, sizeof bits);
                key.push_back(bits);
            }
    }
    return key;
}

std::shared_ptr<const sw::Mesh> SharedPaintMesh(const std::vector<sw::CombineInstance>& parts) {
    std::vector<uint64_t> key = PaintMeshKey(parts);
    // A key can be found while its mesh is already gone; lock() then returns null and the mesh is
    // built again below.
    if (auto it = g_paintMeshes.find(key); it != g_paintMeshes.end())
        if (std::shared_ptr<const sw::Mesh> mesh = it->second.mesh.lock()) return mesh;
    // Sweeping only on a miss keeps hits cheap. It also removes a dead entry under this very key
    // and releases the source meshes it held.
    std::erase_if(g_paintMeshes, [](const auto& e) { return e.second.mesh.expired(); });
    auto mesh = std::make_shared<sw::Mesh>(sw::MeshCombiner::Combine(parts, true));
    mesh->name = "paint_mesh";
    PaintMeshEntry entry{mesh, {}};
    for (const sw::CombineInstance& part : parts) entry.sources.push_back(part.mesh);
    g_paintMeshes[std::move(key)] = std::move(entry);
    return mesh;
}

}  // namespace

// Filled during static initialization, so the catalogue's names must be usable before main. Index
// i is the name of FoodType value i.
const std::vector<std::string> Food::foodName = [] {
    std::vector<std::string> names;
    names.reserve(FoodCatalogue::COUNT);
    for (int32_t i = 0; i < FoodCatalogue::COUNT; ++i)
        names.emplace_back(FoodCatalogue::GetName(static_cast<FoodType>(i)));
    return names;
}();

// The order matters: Initialize calls Show, which needs the renderer list, restores the course
// layer saved here, and deactivates the original meshes when it builds the paint copies.
void Food::Awake() {
    m_Collider.Reset(GetComponent<sw::SphereCollider>());
    m_AutoRotate.Reset(GetComponent<AutoRotate>());
    CollectRenderers(m_RendererList);
    m_rendererListCollected = true;
    m_CourseLayer = gameObject()->layer();
    Initialize();
}

void Food::CollectRenderers(std::vector<sw::Ref<sw::Renderer>>& out) const {
    // "Active" by each object's own flag up to this item: during Awake the children are not
    // yet marked active in the hierarchy.
    std::vector<sw::Renderer*> found;
    gameObject()->GetComponentsInChildren<sw::Renderer>(found, true);
    for (sw::Renderer* r : found) {
        // The walk stops below this item, so the item's own active flag has no say: an item that
        // starts hidden still gets its renderers listed.
        bool active = true;
        for (const sw::GameObject* o = r->gameObject(); o && o != gameObject();
             o = o->parentObject())
            active = active && o->activeSelf();
        if (active) out.emplace_back(r);
    }
}

// ---------------------------------------------------------------------------------------
// Links

void Food::SetParent(Food* parent) {
    // Sets this side of the link only; the caller must set the parent's child. Without the pick-up
    // animation there is no landing to switch the look, so the item turns to its cooked model as
    // soon as it gets a parent.
    _parent.Reset(parent);
    if (parent && !OptionSetting::EnableGetFoodAnim()) SetCoocked(true);
}

void Food::SetChild(Food* child) {
    _child.Reset(child);
}

// Links both sides but does not pass on a child this item already had; InsertChild does that.
void Food::AddChild(Food* food) {
    SetChild(food);
    if (food) food->SetParent(this);
}

// With P below C, inserting N gives P, N, C. The old child is read first because SetChild
// overwrites it. The newcomer should arrive unlinked, since its former neighbours are not told.
void Food::InsertChild(Food* childFood) {
    if (!childFood) return;
    Food* child = Child();
    childFood->SetChild(child);
    if (child) child->SetParent(childFood);
    SetChild(childFood);
    childFood->SetParent(this);
}

void Food::LinkParent(Food* parent) {
    if (!parent) return;
    parent->SetChild(this);
    SetParent(parent);
    // Straight to riding: an item linked this way makes no flight and sends no landing event.
    m_State = State::RIDE;
}

// Closes the gap by joining the neighbours to each other: removing N from P, N, C leaves P, C.
// Either neighbour may be missing; a child without a new parent becomes the bottom of its own
// chain.
void Food::RemoveLink() {
    Food* parent = Parent();
    Food* child = Child();
    if (parent) {
        parent->SetChild(child);
        _parent.Reset();
    }
    if (child) {
        child->SetParent(parent);
        _child.Reset();
    }
}

// ---------------------------------------------------------------------------------------
// Stack entry and exit

void Food::RidePlayer(Food* parent) {
    if (!parent) return;
    parent->InsertChild(this);
    // Collider size and layer change together on joining the stack; Initialize puts both back.
    SetColliderRadius(RideColliderRadius);
    gameObject()->SetLayer(kStackedLayer);
    m_State = State::PUTON;
    sw::Transform* t = transform();
    glm::vec3 pos = t->position();
    const float parentY = parent->transform()->position().y;
    // Limits how far below its parent the flight starts: with the parent at height 5, an item at 1
    // is lifted to 3, while one at 4 stays where it is.
    if (pos.y < parentY - 2.0f) {
        pos.y = parentY - 2.0f;
        t->SetPosition(pos);
    }
    PutOnWayPoint1 = glm::vec3(pos.x, parentY + 1.0f, pos.z);
    PutOnT = 0.0f;
}

// The item itself is only taken off the player and deactivated; a separate physics copy does the
// falling. The pose is read first so that the copy starts where the item was. Without a game
// manager the item just disappears.
void Food::Drop(bool addForce, bool addTorque) {
    const glm::vec3 pos = transform()->position();
    const glm::quat rot = transform()->rotation();
    GameManager* gm = GameManager::Instance();
    if (::Player* player = gm ? gm->Player.Get() : nullptr) player->DropFood(this);
    gameObject()->SetActive(false);
    sw::GameObject* copy = gm ? gm->CreatePhysicsFood(Type) : nullptr;
    sw::Rigidbody* body = nullptr;
    if (copy) {
        copy->transform()->SetPositionAndRotation(pos, rot);
        body = copy->GetComponentInChildren<sw::Rigidbody>();
    }
    // Drawn even without a body so the random sequence does not depend on the content.
    if (addForce) {
        // Two named draws fix their order; as constructor arguments they could be evaluated in
        // either order, changing which axis gets which value.
        const float r1 = sw::Random::value();
        const float r2 = sw::Random::value();
        if (body) body->AddForce(glm::vec3(r1 * 0.05f, 0.0f, r2 * 0.05f), sw::ForceMode::Impulse);
    }
    if (addTorque) {
        const float r3 = sw::Random::value();
        const float r4 = sw::Random::value();
        if (body) body->AddTorque(glm::vec3(r3 * 1.1f, 0.0f, r4 * 1.1f), sw::ForceMode::Impulse);
    }
}

// The pivot counts as the item's underside, so the next item's pivot belongs on this item's upper
// point.
glm::vec3 Food::GetBottomPosition() const {
    return transform()->position();
}

glm::vec3 Food::GetUpperPosition() const {
    // Measured in local space, so a tilted item moves its upper point sideways and the items above
    // lean with it.
    return transform()->TransformPoint(glm::vec3(0.0f, HeightPow * Height, 0.0f));
}

// ---------------------------------------------------------------------------------------
// Looks

void Food::SetCoocked(bool coocked) {
    // Exactly one of the two models is shown; either may be absent.
    if (sw::GameObject* stage = OnStageContents.Get()) stage->SetActive(!coocked);
    if (sw::GameObject* cooked = CoockedContents.Get()) cooked->SetActive(coocked);
}

void Food::Hide() {
    // Only drawing stops: the object stays active, and its colliders and links keep working.
    for (const sw::Ref<sw::Renderer>& r : m_RendererList)
        if (sw::Renderer* renderer = r.Get()) renderer->SetEnabled(false);
}

void Food::Show() {
    // A flag rather than a test for an empty list, because an item without renderers is valid.
    if (!m_rendererListCollected) {
        sw::Log::Error("null == m_RendererList");
        return;
    }
    for (const sw::Ref<sw::Renderer>& r : m_RendererList)
        if (sw::Renderer* renderer = r.Get()) renderer->SetEnabled(true);
}

// ---------------------------------------------------------------------------------------
// Stack movement

Food::StackTuning Food::StackTuning::Read() {
    // A snapshot of the options, so one read can serve every item of the stack in a frame.
    return {OptionSetting::EnableGetFoodAnim(), OptionSetting::FoodPosDamping(),
            OptionSetting::FoodRotDamping()};
}

void Food::UpdateTransform(const StackTuning& tuning) {
    Food* parent = Parent();
    // The bottom of a chain has nothing to follow and is not moved here.
    if (!parent) return;

    // Without the animation the state is ignored: even a newcomer marked PUTON eases straight to
    // its place.
    if (!tuning.getFoodAnim) {
        UpdateConfig(tuning);
        UpdatePosition(parent->GetUpperPosition(), FOOD_POS_DAMPING_POW);
        UpdateRotation(FOOD_ROT_DAMPING_POW);
        return;
    }

    switch (m_State) {
        case State::PUTON: {
            sw::Transform* t = transform();
            // The curve starts again from the current position every frame and its other two
            // points move with the parent, so the flight still meets a stack that is running and
            // swaying.
            PutOnWayPoint0 = t->position();
            PutOnWayPoint1 = parent->transform()->TransformPoint(glm::vec3(0.0f, 1.0f, 0.0f));
            // Time runs at double speed, so a flight takes about half a second: at 0.02 s per
            // frame, each frame adds 0.04.
            PutOnT += 2.0f * sw::Time::deltaTime();
            bool ended = false;
            if (PutOnT > 1.0f) {
                PutOnT = 1.0f;
                m_State = State::RIDE;
                SetCoocked(true);
                ended = true;
            }
            const glm::vec3 upper = parent->GetUpperPosition();
            const glm::vec3 pos = Bezier::Complement(PutOnWayPoint0, PutOnWayPoint1, upper, PutOnT);
            t->SetPosition(pos);
            UpdateRotationPutOn(upper, pos);
            // Sent last, so listeners find the item already placed, cooked and in state RIDE.
            if (ended) GameEventManager::SendEvent(GameEventType::NotificationFoodPutOnEnd, this);
            break;
        }
        case State::RIDE: {
            // Read before UpdateConfig stores this frame's tuning, so a changed option shows one
            // frame later here.
            float posPow = FOOD_POS_DAMPING_POW;
            float rotPow = FOOD_ROT_DAMPING_POW;
            glm::vec3 target = parent->GetUpperPosition();
            if (parent->IsPutOn()) {
                // Riding on a newcomer still in flight: lift out of its way.
                const float t = parent->PutOnT;
                // A triangle that peaks at 0.5 halfway. With t = 0.5, parent Height 0.4 and
                // GroundHeight 0.2, the lift is 1.0 + 0.1 + 0.1 = 1.2 above the base. The base is
                // the grandparent's top, since the parent itself is still on its way.
                const float tri = t <= 0.5f ? t : 1.0f - t;
                const Food* grand = parent->Parent();
                const glm::vec3 base = grand ? grand->GetUpperPosition() : target;
                target = base + glm::vec3(0.0f,
                                          2.0f * tri + 0.5f * t * parent->Height +
                                              (1.0f - t) * parent->GroundHeight,
                                          0.0f);
                // Fixed values replace the tuned ones while the newcomer flies.
                posPow = 0.3f;
                rotPow = 0.1f;
            }
            UpdateConfig(tuning);
            UpdatePosition(target, posPow);
            UpdateRotation(rotPow);
            break;
        }
        case State::IDLE:
        case State::DROP:
            break;
    }
}

// Puts the item in place at once, whatever its state. Position comes before rotation, which is
// computed from the new offset to the parent; a whole stack must be fixed from the bottom up.
void Food::FixTransfom() {
    Food* parent = Parent();
    if (!parent) return;
    UpdatePosition(parent->GetUpperPosition(), 1.0f);
    UpdateRotation(1.0f);
}

void Food::UpdatePosition(const glm::vec3& target, float pow) {
    sw::Transform* t = transform();
    const glm::vec3 pos = t->position();
    // The fraction applies per call, not per second: 0.3 leaves 70% of the distance after one
    // frame and 49% after two, so the pace follows the frame rate.
    t->SetPosition(pos + (target - pos) * std::clamp(pow, 0.0f, 1.0f));
}

void Food::UpdateRotation(float pow) {
    const Food* parent = Parent();
    if (!parent) return;
    const glm::vec3 d = GetBottomPosition() - parent->GetBottomPosition();
    const float dd = glm::dot(d, d);
    // Closer than about 0.03 units the offset gives no dependable direction, so the rotation is
    // kept.
    if (dd < 0.001f) return;
    const float k = std::clamp(pow, 0.0f, 1.0f);
    sw::Transform* t = transform();
    // The up axis eases towards d / |d|. Scaled by |d| that needs no division, and the look
    // rotation only takes its direction.
    const glm::vec3 up = t->up() * ((1.0f - k) * std::sqrt(dd)) + d * k;
    // Only the up axis eases; the facing follows the parent at once.
    SetLookRotation(t, parent->transform()->forward(), up);
}

void Food::UpdateRotationPutOn(const glm::vec3& target, const glm::vec3& pos) {
    const Food* parent = Parent();
    if (!parent) return;
    sw::Transform* t = transform();
    // Tiny at normal frame rates: 0.02 s gives 0.01, so the facing is 99% the parent's and 1% the
    // item's own.
    const float k = std::clamp(sw::Time::deltaTime() * 0.5f, 0.0f, 1.0f);
    const glm::vec3 parentForward = parent->transform()->forward();
    const glm::vec3 f = parentForward + (t->forward() - parentForward) * k;
    // The constant 0.5 keeps the vector from being zero, so it can always be normalized. An item
    // 0.5 to the side leans 45 degrees away from the target, and stands upright once it is
    // directly above or below it.
    const glm::vec3 up = glm::normalize(glm::vec3(pos.x - target.x, 0.5f, pos.z - target.z));
    SetLookRotation(t, f, up);
}

// ---------------------------------------------------------------------------------------
// Kinds and paint

bool Food::IsHot() const {
    // A kind that is not hot becomes hot at the second paint hit; a single hit is not enough.
    return IsHot(Type) || m_PaintCount > 1;
}

void Food::OnPaint(int paintType) {
    (void)paintType;
    // Every paint type counts the same; Initialize sets the count back to zero.
    ++m_PaintCount;
}

void Food::UpdateConfig(const StackTuning& tuning) {
    FOOD_POS_DAMPING_POW = tuning.posDamping;
    FOOD_ROT_DAMPING_POW = tuning.rotDamping;
}

// Brings the item back to its course look and can run again on a used item. It is switched on for
// the setup, and InitialHide decides at the end whether it stays on.
void Food::Initialize() {
    HeightPow = 1.0f;
    gameObject()->SetActive(true);
    SetCoocked(false);
    Show();
    SetAutoRotateEnabled(true);
    SetColliderRadius(IdleColliderRadius);
    gameObject()->SetLayer(m_CourseLayer);
    // Neighbours still linked from an earlier run are joined to each other before this item starts
    // afresh.
    RemoveLink();
    gameObject()->SetActive(!InitialHide);
    m_PaintCount = 0;
    CreatePaintMesh();
}

void Food::SetColliderRadius(float radius) {
    if (sw::SphereCollider* collider = m_Collider.Get()) collider->SetRadius(radius);
}

void Food::SetAutoRotateEnabled(bool enabled) {
    if (AutoRotate* spin = m_AutoRotate.Get()) spin->SetEnabled(enabled);
}

void Food::CreatePaintMesh() {
    // Once per item: a second pass would merge the copies made by the first.
    if (m_bCreatePanitMesh) return;
    sw::GameObject* target = PaintTarget.Get();
    if (!target) return;

    // "Active" by the renderer's own object: gate food is already hidden when this runs.
    std::shared_ptr<sw::Material> material;
    // The first renderer that is switched on gives its material to the whole merged mesh; if there
    // is none, the visible copy gets a null material.
    for (sw::MeshRenderer* r : target->GetComponentsInChildren<sw::MeshRenderer>(true)) {
        if (!r->gameObject()->activeSelf() || !r->enabled()) continue;
        material = r->sharedMaterial();
        break;
    }

    // In the target's space: the copies sit at the target, wherever the item stands now.
    std::vector<sw::CombineInstance> parts;
    // Must finish before the copies are created below the target, or they would be gathered as
    // sources. Filters on inactive objects are merged as well.
    for (sw::MeshFilter* filter : target->GetComponentsInChildren<sw::MeshFilter>(true)) {
        parts.push_back(
            {filter->sharedMesh(), MatrixToAncestor(filter->transform(), target->transform())});
        if (filter->gameObject() != target) {
            filter->gameObject()->SetActive(false);
        } else if (auto* own = target->GetComponent<sw::MeshRenderer>()) {
            // Deactivating the target itself would hide the copies made below it.
            own->SetEnabled(false);
        }
    }
    const std::shared_ptr<const sw::Mesh> shared = SharedPaintMesh(parts);

    auto makeCopy = [&](std::string name) {
        sw::GameObject* copy = sw::GameObject::Create(std::move(name), target->transform());
        copy->transform()->SetPositionAndRotation(glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
        copy->AddComponent<sw::MeshFilter>()->SetSharedMesh(shared);
        return copy;
    };

    sw::GameObject* visible = makeCopy(target->name());
    auto* visibleRenderer = visible->AddComponent<sw::MeshRenderer>();
    visibleRenderer->SetSharedMaterial(material);

    // The second copy has the same shape but its own layer and material; it receives the paint
    // while the first shows the food.
    sw::GameObject* paint = makeCopy(target->name() + "_paint");
    paint->SetLayer(kPaintLayer);
    auto* paintRenderer = paint->AddComponent<sw::MeshRenderer>();
    paintRenderer->SetSharedMaterial(PaintMaterial);
    paintRenderer->shadowCastingMode = sw::ShadowCastingMode::Off;
    auto* collider = paint->AddComponent<sw::MeshCollider>();
    // A trigger: paint hits are contacts, and the runner must not bump into course food.
    collider->SetTrigger(true);
    collider->SetSharedMesh(shared);
    auto* paintTarget = paint->AddComponent<sw::PaintTarget>();
    // The callback holds a Ref and checks it, so a paint hit after the item is gone does nothing.
    paintTarget->OnPaint.Add([self = sw::Ref<Food>(this)](int paintType) {
        if (Food* food = self.Get()) food->OnPaint(paintType);
    });

    // The copies replace the originals on screen, so Hide and Show must reach them.
    m_RendererList.emplace_back(visibleRenderer);
    m_RendererList.emplace_back(paintRenderer);
    m_bCreatePanitMesh = true;
}

// ---------------------------------------------------------------------------------------
// Contacts

void Food::OnTriggerEnter(sw::Collider& other) {
    sw::GameObject* go = other.gameObject();
    if (go->CompareTag("Trap")) {
        // The trap is spent: it knocks off no further item and spares the runner.
        other.SetEnabled(false);
        // No force and no torque: the copy simply falls, and no random numbers are drawn.
        Drop(false, false);
        if (SoundManager* sound = SoundManager::Instance())
            sound->PlaySound(SoundManager::SoundId::DropFood);
    } else if (go->CompareTag("Hide")) {
        // The item becomes invisible but keeps its place in the stack.
        Hide();
    }
}
