/*
 * Steers the runner along the course and keeps the food stacked between its two bread slices.
 * While m_IsMove is set, Update turns the last drag step into a sideways offset from the
 * follower's path point and moves the runner there under gravity; in any state it then updates the
 * stack from the bottom slice upwards. Trigger contacts change the same state: they add food, drop
 * the stack, start a jump or end the run. Initialize has to come before each run, because it
 * clears the offset, the fall speed and the old stack and fetches the current stage.
 */
#include "game/runner/Player.h"

#include <algorithm>
#include <any>
#include <limits>

#include "data/Data.h"
#include "data/OptionSetting.h"
#include "engine/animation/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PaintTarget.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "game/flow/GameEventHandle.h"
#include "game/flow/GameManager.h"
#include "game/runner/FollowTarget.h"
#include "game/runner/Food.h"
#include "game/runner/TouchEvent.h"
#include "game/skins/BreadSkinSetting.h"
#include "game/skins/SkinOwnership.h"
#include "game/stage/AutoRotate.h"
#include "game/stage/GoalGrid.h"
#include "game/stage/Rock.h"
#include "game/stage/StageData.h"
#include "game/stage/StageSceneManager.h"
#include "game/stage/WayPointMove.h"
#include "util/GameObjectExtensions.h"

SW_REGISTER_COMPONENT(Player)

void Player::Reflect(sw::Fields<Player>& f) {
    f.Field("FoodRoot", &Player::FoodRoot)
        .Field("UpToastRoot", &Player::UpToastRoot)
        .Field("BottomBreadRoot", &Player::BottomBreadRoot)
        .Field("BottomToast", &Player::BottomToast)
        .Field("UpperToast", &Player::UpperToast)
        .Field("Animator", &Player::Animator)
        .Field("SpeedZ", &Player::SpeedZ)
        .Field("SpeedX", &Player::SpeedX)
        .Field("FollowTransform", &Player::FollowTransform)
        .Field("WayPointMove", &Player::WayPointMove)
        .Field("TopLimit", &Player::TopLimit)
        .Field("TopLimitFollow", &Player::TopLimitFollow)
        .Field("OfsLimit", &Player::OfsLimit)
        .Field("PaintMaterial", &Player::PaintMaterial);
}

namespace {

// The path's edge lines lie at a sideways offset of -5 (left) and +5 (right).
constexpr float kEdgeOffset = 5.0f;
// The camera marker ignores this much sideways offset on either side.
constexpr float kOfsLimitDeadZone = 1.5f;
// Below the follower's height by more than this, the runner has fallen off.
constexpr float kFallDepth = 5.0f;
// With no run on, the runner stops falling this far below the course's lowest ground.
constexpr float kIdleFallLimit = 3000.0f;
// Scales the viewport drag step to a sideways offset step at 60 frames per second.
constexpr float kDragFrameRate = 60.0f;
// Layer of the paintable copies of bread and food.
constexpr int kPaintLayer = 10;
// The course's own layer, and those of the food items and of their thrown-away physical
// copies (their templates put them there).
constexpr int kCourseLayer = 0;
constexpr int kFoodLayer = 9;
constexpr int kPhysicsFoodLayer = 11;
// The course's ground boxes (the stage generator puts them there).
constexpr int kGroundLayer = 12;
// Contact reactions.
constexpr float kTrapCameraShake = 10.0f;
constexpr float kWallCameraShake = 10.0f;
constexpr float kWallBodyShake = 0.4f;
constexpr float kBadFoodBodyShake = 0.4f;
// Knock-back hop: 1 unit back, 0.5 high, one hop in 0.5 seconds.
constexpr float kKnockBackDistance = 1.0f;
constexpr float kKnockBackJumpPower = 0.5f;
constexpr float kKnockBackDuration = 0.5f;
// Goal: upward kick per second of the frame, mouth tilt, slide time.
constexpr float kGoalKick = 8.0f;
constexpr float kGoalFaceTilt = 30.0f;
constexpr float kGoalSlideTime = 1.0f;
// Body shake.
constexpr float kShakeBodyDuration = 0.1f;
constexpr int kShakeBodyVibrato = 40;
constexpr float kShakeBodyRandomness = 90.0f;
// Pick-up squash.
constexpr float kPickUpSquash = 0.95f;
// Bottom slice: its box height plus this clearance.
constexpr float kBottomBreadPad = 0.04f;

// Renderers below `root` whose objects are active by their own flags up to `root`: during
// Awake the children are not yet marked active in the hierarchy.
void AppendActiveRenderers(const sw::GameObject* root, std::vector<sw::Ref<sw::Renderer>>& out) {
    std::vector<sw::Renderer*> found;
    root->GetComponentsInChildren<sw::Renderer>(found, true);
    for (sw::Renderer* r : found) {
        // An object counts as active when its own flag and those of its parents below the root are
        // all set, so a renderer under a switched-off parent is left out. The root's own flag is
        // not looked at.
        bool active = true;
        for (const sw::GameObject* o = r->gameObject(); o && o != root; o = o->parentObject())
            active = active && o->activeSelf();
        if (active) out.emplace_back(r);
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Creation

void Player::Awake() {
    BaseGameObject::Awake();
    touchEvent.Reset(GetComponent<TouchEvent>());
    m_CharacterController.Reset(GetComponent<sw::CharacterController>());
    CollectRenderers();
    // Joins the slices directly, so that the walk in UpdateFoodTransform, which starts at the
    // bottom slice's child, reaches the upper slice even with no food between them.
    if (Food* upper = UpperToast.Get()) upper->LinkParent(BottomToast.Get());
    SetUpLayers();
    AppendEventHandle(GameEventType::NotificationOnClickSkinItem,
                      GameEventHandle::Of(this, &Player::OnNotificationClickSkinItem));
    AppendEventHandle(GameEventType::NotificationFoodPutOnEnd,
                      GameEventHandle::Of(this, &Player::OnNotificationFoodPutOnEnd));
}

void Player::Start() {
    if (TouchEvent* touch = touchEvent.Get())
        touch->OnTouchInfo([this](const TouchInfo& info) { TouchInputEvent(info); }).AddTo(this);
}

void Player::SetUpLayers() {
    const int runner = gameObject()->layer();
    // Copies knocked off the stack start inside the runner's capsule: let them fall through.
    sw::Physics::IgnoreLayerCollision(runner, kPhysicsFoodLayer);
    sw::Physics::IgnoreLayerCollision(kFoodLayer, kPhysicsFoodLayer);
    // Stacked items touch each other all the time and nothing depends on those contacts.
    sw::Physics::IgnoreLayerCollision(kFoodLayer, kFoodLayer);
    // Stacked items hear only traps and hiders; their triggers sweep the ground every step.
    sw::Physics::IgnoreLayerCollision(kFoodLayer, kGroundLayer);
    // Items move to a layer of their own once stacked: what they met on the food layer
    // except the runner, who takes only items that ride nothing yet.
    for (const int other :
         {runner, kFoodLayer, Food::kStackedLayer, kGroundLayer, kPhysicsFoodLayer})
        sw::Physics::IgnoreLayerCollision(Food::kStackedLayer, other);
    // Paintable copies meet only what paints them (paint sources keep to layers of their
    // own): a mesh trigger against the ground or its neighbours costs every frame.
    for (const int other : {kCourseLayer, kGroundLayer, runner, kFoodLayer, Food::kStackedLayer,
                            kPaintLayer, kPhysicsFoodLayer})
        sw::Physics::IgnoreLayerCollision(kPaintLayer, other);
}

void Player::CollectRenderers() {
    m_RendererList.clear();
    AppendActiveRenderers(gameObject(), m_RendererList);
    // The upper slice rides outside the runner's hierarchy (so it can sway) but is part of it.
    if (Food* upper = UpperToast.Get())
        if (!upper->transform()->IsChildOf(transform()))
            AppendActiveRenderers(upper->gameObject(), m_RendererList);
}

void Player::OnNotificationClickSkinItem(GameEvent& ev) {
    // any_cast matches the exact stored type, so an id sent as a string literal would be missed by
    // the first test and needs the second. A parameter of another type is ignored.
    if (const auto* id = std::any_cast<std::string>(&ev.Param)) {
        SetBreadSkin(*id);
    } else if (const auto* text = std::any_cast<const char*>(&ev.Param); text && *text) {
        SetBreadSkin(*text);
    }
}

void Player::OnNotificationFoodPutOnEnd(GameEvent& ev) {
    (void)ev;
}

sw::CharacterController* Player::CharacterController() const {
    return m_CharacterController.Get();
}

// ---------------------------------------------------------------------------------------
// Preparation and run state

void Player::Initialize() {
    // A goal slide or a knock-back hop still under way would carry the bread off the new
    // course (and the hop would restart the run when it lands).
    sw::Tweens::KillTarget(transform());
    if (sw::Transform* root = FoodRoot.Get()) {
        sw::Tweens::KillTarget(root);
        root->SetLocalPosition(glm::vec3(0.0f));
    }
    // Undoes a Hide from the previous run, as a "Hide" trigger leaves the renderers off.
    Show();
    UpdateConfig();

    m_DragPow = glm::vec3(0.0f);
    m_bJump = false;
    m_bGoal = false;
    // Offset and fall step build up from frame to frame. Left over from the last run, they would
    // start the new one off the centre line or already falling.
    m_OfsX = 0.0f;
    mvy = 0.0f;
    Gravity = DefaultGravity;
    m_IsMove = false;
    SetFollowerMove(false);

    sw::CharacterController* cc = m_CharacterController.Get();
    // The start position is written straight to the transform and not through the controller's
    // Move, so the controller is off during the jump and on again afterwards.
    if (cc) cc->SetEnabled(false);
    transform()->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    transform()->SetLocalPosition(glm::vec3(0.0f));
    if (cc) cc->SetEnabled(true);

    // Unlinks what is left of the old stack without throwing copies. This comes before the slices
    // are initialised and linked again below, so that the new chain is just bottom slice and upper
    // slice.
    ClearFood();
    SetBreadSkin(SkinOwnership::SelectedBread());

    Food* bottom = BottomToast.Get();
    Food* upper = UpperToast.Get();
    for (Food* toast : {bottom, upper}) {
        if (!toast) continue;
        toast->Initialize();
        // The slices are Food as well. With the sphere off they take no part in trigger contacts
        // through it, as course items do.
        if (auto* sphere = toast->GetComponent<sw::SphereCollider>()) sphere->SetEnabled(false);
    }
    if (upper) upper->LinkParent(bottom);

    Idle();

    if (StageSceneManager* stages = StageSceneManager::Instance())
        m_StageData.Reset(stages->GetCurrentStageData());
    ::WayPointMove* follower = WayPointMove.Get();
    if (follower) {
        follower->Initialize();
        // Reads the runner's position, so it must come after the runner was put back at the start
        // above. The marker is then placed on the follower's fresh path point.
        follower->ResetPosition(transform()->position());
        if (sw::Transform* limit = OfsLimit.Get())
            limit->SetPositionAndRotation(follower->CurrentWayPoint().Position,
                                          transform()->rotation());
    }

    // Bottom before upper, because each slice snaps onto its parent and the upper one's parent is
    // the bottom. PlaceTopLimit comes later still, as it takes its height from where the upper
    // slice ended up.
    if (bottom) bottom->FixTransfom();
    if (upper) upper->FixTransfom();

    PlaceTopLimit();
    if (FollowTarget* follow = TopLimitFollow.Get()) follow->FixPosition();
}

void Player::UpdateConfig() {
    // Called by Initialize and again on each moving frame, so a changed option takes effect during
    // a run, and the authored SpeedX and SpeedZ are overwritten. The forward speed goes to the
    // follower: the runner has no forward motion of its own and is pulled along by the follower's
    // path point.
    SpeedX = OptionSetting::PlayerSpeedX();
    SpeedZ = OptionSetting::PlayerSpeedZ();
    m_JumpPow = OptionSetting::PlayerJumpPow();
    m_JumpGravity = OptionSetting::PlayerJumpGravity();
    m_EnableDeadTrap = OptionSetting::EnableDeadTrap();
    if (::WayPointMove* follower = WayPointMove.Get()) follower->MoveSpeed = SpeedZ;
}

void Player::SetFollowerMove(bool move) {
    if (::WayPointMove* follower = WayPointMove.Get()) follower->SetIsMove(move);
}

void Player::PlayAnimation(const char* state) {
    if (sw::Animator* animator = Animator.Get()) animator->Play(state);
}

void Player::StartRun() {
    m_IsMove = true;
    SetFollowerMove(true);
    PlayAnimation("Run");
}

// Unlike StartRun, leaves the current animation playing.
void Player::EnableMove() {
    m_IsMove = true;
    SetFollowerMove(true);
}

void Player::DisableMove() {
    m_IsMove = false;
    SetFollowerMove(false);
}

void Player::Idle() {
    PlayAnimation("Idle");
}

void Player::Jump() {
    PlayAnimation("Jump");
    // mvy is a step in units per frame, not a speed: Update hands it to the controller without
    // multiplying by the frame time. A jump power of 12 at 60 frames per second adds 12 / 60 = 0.2
    // units. The jump gravity set below stays until Update finds the runner on the ground again.
    mvy += m_JumpPow * sw::Time::deltaTime();
    m_bJump = true;
    Gravity = m_JumpGravity;
}

void Player::Dead(DeadType deadType) {
    // Movement is not stopped here, so as long as m_IsMove stays set Update reports a fall again
    // on each frame that finds the runner too low.
    PlayAnimation("Dead");
    if (GameManager* gm = GameManager::Instance()) gm->OnPlayerDead(deadType);
}

void Player::Goal() {
    PlayAnimation("Jump");
    GoalAction();
}

void Player::GoalAction() {
    m_IsMove = false;
    SetFollowerMove(false);

    // Where the mouth will be once the face is tilted open.
    glm::vec3 mouth = transform()->position();
    StageSceneManager* stages = StageSceneManager::Instance();
    const StageData* stage = stages ? stages->GetCurrentStageData() : nullptr;
    if (const ::GoalGrid* goal = stage ? stage->GoalGrid.Get() : nullptr) {
        // The face is tilted just long enough to read the mouth's world position and is set back
        // in the same call, so the tilt is not seen. Without a goal the runner's own position
        // stands in, and the slide goes nowhere.
        sw::GameObject* face = goal->ResultFace.Get();
        if (face)
            face->transform()->SetLocalRotation(
                sw::EulerToQuat(glm::vec3(kGoalFaceTilt, 0.0f, 0.0f)));
        if (const sw::Transform* root = goal->MouthRoot.Get()) mouth = root->position();
        if (face) face->transform()->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }

    // The tweens carry X and Z only; the height comes from mvy, which Update applies while m_bGoal
    // is set. At 60 frames per second the kick is 8 / 60, about 0.13 units per frame.
    mvy += sw::Time::deltaTime() * kGoalKick;
    m_bGoal = true;
    sw::Tweens::MoveX(transform(), mouth.x, kGoalSlideTime);
    sw::Tweens::MoveZ(transform(), mouth.z, kGoalSlideTime);

    if (GameManager* gm = GameManager::Instance()) gm->GoalCamera();
}

void Player::Drop(bool knockBack) {
    if (knockBack) {
        PlayAnimation("Yoroke");
        // Clearing the flag keeps Update from steering against the hop and makes OnTriggerEnter
        // ignore contacts until StartRun sets it again on landing.
        m_IsMove = false;
        SetFollowerMove(false);
        if (GameManager* gm = GameManager::Instance()) gm->SetFixCamera();
        sw::Transform* t = transform();
        const glm::vec3 behind = t->position() - t->forward() * kKnockBackDistance;
        // The callback holds a Ref and not a bare pointer, because the runner may be gone before
        // the hop ends.
        sw::Tweens::Jump(t, behind, kKnockBackJumpPower, 1, kKnockBackDuration)
            .OnComplete([self = sw::Ref<Player>(this)] {
                Player* player = self.Get();
                if (!player) return;
                if (::WayPointMove* follower = player->WayPointMove.Get()) {
                    // Moves the follower back by the same distance as the runner. Otherwise the
                    // first moving frame would pull the runner forward again to the old path
                    // point, and the knock-back would be lost.
                    follower->CurrentWayPoint().Offset -= kKnockBackDistance;
                    follower->UpdateWayPoint();
                }
                player->StartRun();
                if (GameManager* gm = GameManager::Instance()) gm->SetGameCamera();
            });
    }

    // Each item's Drop takes it out of m_foodList, so walk a copy.
    m_dropScratch.assign(m_foodList.begin(), m_foodList.end());
    for (const sw::Ref<Food>& item : m_dropScratch)
        if (Food* food = item.Get()) food->Drop(true, true);
    m_dropScratch.clear();

    // Sweeps out entries whose item no longer exists, which the loop above skips. The upper slice
    // then goes back onto the bottom one before listeners hear of the drop, so they find a
    // complete chain.
    ClearFood();
    if (Food* upper = UpperToast.Get()) upper->LinkParent(BottomToast.Get());
    OnDropAllFood.Invoke();
}

// ---------------------------------------------------------------------------------------
// Every frame

void Player::Update() {
    const float dt = sw::Time::deltaTime();
    sw::Transform* t = transform();
    // Taken before any movement, because UpdateFoodHeight compares it with the position at the end
    // of the frame to tell rising from falling.
    m_PrevPosition = t->position();

    if (m_bGoal) {
        // Into the mouth: no collision.
        mvy -= Gravity * dt;
        t->SetPosition(t->position() + glm::vec3(0.0f, mvy, 0.0f));
    }

    if (m_IsMove) {
        UpdateConfig();
        // A drag to the right gives a negative m_DragPow, so the negative factor turns it into a
        // positive offset. With a step of -0.01, SpeedX 20 and a frame of 1/60 second, the offset
        // grows by 0.01 * 20 = 0.2. The sum is not clamped here.
        m_OfsX += m_DragPow.x * dt * SpeedX * -kDragFrameRate;

        ::WayPointMove* follower = WayPointMove.Get();
        glm::vec3 c = follower ? follower->CurrentWayPoint().Position : t->position();
        glm::vec3 target = c;
        glm::vec3 limit = c;
        if (follower) {
            const auto& way = follower->CurrentWayPoint();
            const auto& p = follower->GetWayPointList();
            const auto& l = follower->GetWayPointListL();
            const auto& r = follower->GetWayPointListR();
            // A negative index would wrap to a huge value when cast to size_t, hence the lower
            // bound of 0. The next test asks for the segment's end point in all three lists; where
            // one is missing, as on the last point, the runner and the marker stay on the centre
            // line.
            const size_t i = static_cast<size_t>(std::max(way.WayPointIndex, 0));
            if (i + 1 < p.size() && i + 1 < l.size() && i + 1 < r.size()) {
                const float length = glm::length(p[i + 1] - p[i]);
                // Share of the current segment already covered: 3 units into a segment of 12 gives
                // 0.25. A segment of no length gives 0 instead of a division by zero. The edge
                // points are taken at the same share, so they lie level with the path point.
                const float s = length > 0.0f ? std::clamp(way.Offset / length, 0.0f, 1.0f) : 0.0f;
                const glm::vec3 lp = l[i] + (l[i + 1] - l[i]) * s;
                const glm::vec3 rp = r[i] + (r[i + 1] - r[i]) * s;
                // The offset is a fraction of the way to the edge line, so the sideways reach
                // follows the width of the path. An offset of 2.5 is half way to the right edge,
                // and -5 lies on the left one.
                if (m_OfsX < 0.0f) {
                    target = c + (lp - c) * (-m_OfsX / kEdgeOffset);
                } else if (m_OfsX > 0.0f) {
                    target = c + (rp - c) * (m_OfsX / kEdgeOffset);
                }
                // Measured from the end of the dead zone, so the marker starts moving without a
                // jump. At an offset of 1.5 it is still on the centre line, at 2.5 it is (2.5 -
                // 1.5) / 5 = 0.2 of the way out, and at 5 it is 0.7.
                if (m_OfsX < -kOfsLimitDeadZone) {
                    limit = c + (lp - c) * ((-kOfsLimitDeadZone - m_OfsX) / kEdgeOffset);
                } else if (m_OfsX > kOfsLimitDeadZone) {
                    limit = c + (rp - c) * ((m_OfsX - kOfsLimitDeadZone) / kEdgeOffset);
                }
            }
        }
        if (sw::Transform* ofsLimit = OfsLimit.Get()) ofsLimit->SetPosition(limit);

        mvy -= Gravity * dt;
        const sw::CharacterController* cc = m_CharacterController.Get();
        if (cc && cc->isGrounded()) {
            // A jump has landed only once mvy points down: in the frames right after take-off the
            // controller can still report ground while mvy is positive. This branch leaves Gravity
            // alone; the next grounded frame takes the other branch and restores the default.
            if (m_bJump && mvy < 0.0f) {
                StartRun();
                m_bJump = false;
                mvy = 0.0f;
            } else if (mvy < 0.0f) {
                mvy = 0.0f;
                Gravity = DefaultGravity;
            }
        }

        const glm::vec3 pos = t->position();
        // X and Z are the whole gap to the target, so the runner gets there within the frame
        // unless the controller is blocked. That is why the speeds do not appear here: they act
        // through the offset and the follower.
        MoveController(glm::vec3(target.x - pos.x, mvy, target.z - pos.z));

        if (const sw::Transform* follow = FollowTransform.Get()) {
            FaceAlong(t, follow->forward());
            FaceAlong(OfsLimit.Get(), follow->forward());
        }

        // Measured from the path's height at this point and not from zero, so it works on slopes:
        // with the path at 2 the runner is lost below -3.
        if (t->position().y < c.y - kFallDepth) Dead(DeadType::Fall);

        PlaceTopLimit();
    } else {
        const StageData* stage = m_StageData.Get();
        const float minY = stage ? stage->MinY() : 0.0f;
        // Gravity goes on without a run, so the runner settles on the ground while waiting. The
        // limit ends the fall where there is no ground below: with a lowest ground of 0 it stops
        // at about -3000.
        if (t->position().y > minY - kIdleFallLimit) {
            mvy -= Gravity * dt;
            MoveController(glm::vec3(0.0f, mvy, 0.0f));
        }
    }

    // Comes after the movement, so the stack follows the place the runner has reached in this
    // frame.
    UpdateFoodTransform();
}

void Player::MoveController(const glm::vec3& motion) {
    sw::CharacterController* cc = m_CharacterController.Get();
    if (cc && cc->isActiveAndEnabled()) {
        cc->Move(motion);
    } else {
        // Without an active controller the motion is applied as it is, with no collision.
        transform()->SetPosition(transform()->position() + motion);
    }
}

void Player::FaceAlong(sw::Transform* t, const glm::vec3& forward) {
    // A zero vector has no direction to look along, so the rotation stays as it was.
    if (!t || glm::dot(forward, forward) <= 0.0f) return;
    t->LookAt(t->position() + forward, glm::vec3(0.0f, 1.0f, 0.0f));
}

void Player::PlaceTopLimit() {
    const sw::Transform* follow = FollowTransform.Get();
    if (sw::Transform* top = TopLimit.Get()) {
        top->SetPosition(GetTopLimitPos());
        if (follow) FaceAlong(top, follow->forward());
    }
    // The follower object is only turned here; its position is left to FollowTarget.
    if (FollowTarget* topFollow = TopLimitFollow.Get())
        if (follow) FaceAlong(topFollow->transform(), follow->forward());
}

glm::vec3 Player::GetTopLimitPos() const {
    // Starts at the lowest float so that a stack below zero is measured correctly too. This relies
    // on the upper slice or at least one item being there, as the start value would otherwise be
    // returned as the height.
    float top = std::numeric_limits<float>::lowest();
    for (const sw::Ref<Food>& item : m_foodList)
        if (const Food* food = item.Get()) top = std::max(top, food->transform()->position().y);
    if (const Food* upper = UpperToast.Get()) top = std::max(top, upper->transform()->position().y);
    const glm::vec3 pos = transform()->position();
    return glm::vec3(pos.x, top, pos.z);
}

// ---------------------------------------------------------------------------------------
// Drag

glm::vec3 Player::ToViewport(const glm::vec3& screen) const {
    const sw::Camera* camera = sw::Camera::main();
    // Without a camera there is no screen to drag across: the drag stays where it was.
    if (!camera) return m_TouchPos;
    // Viewport coordinates run from 0 to 1 across the view, so the same finger movement relative
    // to the screen steers equally at any resolution.
    const float depth = glm::length(transform()->position() - camera->transform()->position());
    return camera->ScreenToViewportPoint(glm::vec3(screen.x, screen.y, depth));
}

void Player::SetDragStart(const glm::vec3& pos) {
    m_DragPow = glm::vec3(0.0f);
    m_TouchPos = ToViewport(pos);
}

void Player::SetDragUpdate(const glm::vec3& pos) {
    const glm::vec3 viewport = ToViewport(pos);
    // Old minus new, measured from the previous event and not from the start of the drag. Moving
    // from 0.50 to 0.53 gives -0.03, and Update turns the sign round.
    m_DragPow = m_TouchPos - viewport;
    m_TouchPos = viewport;
}

void Player::SetDragEnd(const glm::vec3& pos) {
    m_DragPow = glm::vec3(0.0f);
    m_TouchPos = ToViewport(pos);
}

void Player::TouchInputEvent(TouchInfo touchInfo) {
    const TouchEvent* touch = touchEvent.Get();
    if (!touch) return;
    // The event carries only the phase; the position is asked of the component.
    const glm::vec2 p = touch->GetTouchPos();
    const glm::vec3 pos(p.x, p.y, 0.0f);
    switch (touchInfo) {
        case TouchInfo::Began:
            SetDragStart(pos);
            break;
        case TouchInfo::Moved:
            SetDragUpdate(pos);
            break;
        case TouchInfo::Ended:
            SetDragEnd(pos);
            break;
        case TouchInfo::Stationary:
        case TouchInfo::Canceled:
        case TouchInfo::None:
            // The last drag step stays in force while a finger rests.
            break;
    }
}

// ---------------------------------------------------------------------------------------
// Contacts

void Player::OnTriggerEnter(sw::Collider& other) {
    // Contacts count only while the runner moves. This leaves out those before the start, during a
    // knock-back and after the goal, where GoalAction has already cleared the flag.
    if (!m_IsMove) return;
    sw::GameObject* go = other.gameObject();
    if (go->CompareTag("Food")) {
        Food* food = go->GetComponent<Food>();
        // A stacked item has a parent link.
        if (food && !food->Parent()) AddFood(food);
    } else if (go->CompareTag("Goal")) {
        Goal();
    } else if (go->CompareTag("Trap")) {
        // With deadly traps switched off, a trap costs the stack but neither the run nor any
        // ground.
        if (m_EnableDeadTrap) {
            Dead(DeadType::Trap);
            ShakeCamera(kTrapCameraShake);
        } else {
            Drop(false);
        }
    } else if (go->CompareTag("Wall")) {
        Drop(OptionSetting::is_rock_knockback());
        if (OptionSetting::is_rock_camera_shake()) ShakeCamera(kWallCameraShake);
        if (OptionSetting::is_rock_body_shake()) ShakeBody(kWallBodyShake);
        // A wall hits once. After a knock-back the runner comes along the same stretch again and
        // would otherwise lose the stack to it a second time.
        other.SetEnabled(false);
        if (Rock* rock = go->GetComponent<Rock>()) {
            rock->Hide();
            rock->DisableCollider();
        }
    } else if (go->CompareTag("Jump")) {
        // No second jump in the air; Update clears m_bJump on landing.
        if (!m_bJump) Jump();
    } else if (go->CompareTag("Hide")) {
        Hide();
    }
}

// ---------------------------------------------------------------------------------------
// Stack

void Player::AddFood(Food* food) {
    if (!food) return;
    // Found before the new item joins the list, since afterwards GetTopFood would return the item
    // itself as its own parent. The first item of a run rests on the bottom slice.
    Food* parent = GetTopFood();
    if (!parent) parent = BottomToast.Get();
    food->RidePlayer(parent);
    if (auto* spin = food->GetComponent<AutoRotate>()) spin->SetEnabled(false);
    m_foodList.emplace_back(food);
    if (food->IsBad()) ShakeBody(kBadFoodBodyShake);
    OnGetFood.Invoke(food);
    if (OptionSetting::EnableGetFoodAnim()) {
        // Restarts the timer that UpdateFoodHeight reads, so a pick-up during a running change
        // starts it from the beginning.
        ChangeFoodHeightPow = kPickUpSquash;
        ChangeFoodHeightPowTimeCount = 0.0f;
    }
}

void Player::DropFood(Food* food) {
    auto it = std::find(m_foodList.begin(), m_foodList.end(), food);
    // Leaves the list before the event fires, so listeners that ask for the top or bottom item no
    // longer get this one.
    if (it != m_foodList.end()) m_foodList.erase(it);
    if (!food) return;
    food->RemoveLink();
    OnDropFood.Invoke(food);
}

void Player::ClearFood() {
    // Only the links are cut: no physical copies appear and OnDropFood is not invoked.
    for (const sw::Ref<Food>& item : m_foodList)
        if (Food* food = item.Get()) food->RemoveLink();
    m_foodList.clear();
}

Food* Player::GetTopFood() const {
    // AddFood appends, so the back of the list is the top of the stack and the front is the item
    // nearest the bottom slice.
    return m_foodList.empty() ? nullptr : m_foodList.back().Get();
}

Food* Player::GetBottomFood() const {
    return m_foodList.empty() ? nullptr : m_foodList.front().Get();
}

Food* Player::GetTopToast() const {
    return UpperToast.Get();
}

Food* Player::GetBottomToast() const {
    return BottomToast.Get();
}

void Player::DropTopFood(sw::Unit arg) {
    (void)arg;
    if (Food* food = GetTopFood()) food->Drop(true, true);
}

void Player::DropBottomFood(sw::Unit arg) {
    (void)arg;
    if (Food* food = GetBottomFood()) food->Drop(true, true);
}

void Player::UpdateFoodTransform() {
    const Food* bottom = BottomToast.Get();
    if (bottom) {
        // Upwards, so each item follows where its parent got to this frame. The bound only
        // guards against a broken chain looping. The tuning is read once for the walk.
        const Food::StackTuning tuning = Food::StackTuning::Read();
        // One step for each item and one for the upper slice, which is in the chain but not in the
        // list: three items allow four steps.
        size_t steps = m_foodList.size() + 1;
        for (Food* food = bottom->Child(); food && steps > 0; food = food->Child(), --steps)
            food->UpdateTransform(tuning);
    }
    UpdateFoodHeight();
}

void Player::UpdateFoodHeight() {
    ypow = 1.0f;
    if (OptionSetting::EnableJumpFoodAnim()) {
        // Moving up by 0.1 in a frame gives 1 - 0.2 * 0.2 = 0.96, moving down by 0.1 gives 1.04.
        const float dy = transform()->position().y - m_PrevPosition.y;
        // Lerp from 1 towards 1 - 2 dy by 0.2: rising squashes, falling stretches.
        ypow = 1.0f + ((1.0f - 2.0f * dy) - 1.0f) * 0.2f;
    }
    ChangeFoodHeightPowTimeCount += sw::Time::deltaTime();
    // Runs from 0 to 1 over ChangeFoodHeightPowTime and then stays at 1, taking the factor from
    // FoodHeightPow to ChangeFoodHeightPow. From 1.0 to 0.95, half the time gives 0.975. It is
    // written to the items after the walk, so it counts from the next frame's walk.
    const float k = std::clamp(ChangeFoodHeightPowTimeCount / ChangeFoodHeightPowTime, 0.0f, 1.0f);
    const float h = FoodHeightPow + (ChangeFoodHeightPow - FoodHeightPow) * k;
    SetFoodHeightPow(h * ypow);
}

void Player::SetFoodHeightPow(float pow) {
    for (const sw::Ref<Food>& item : m_foodList)
        if (Food* food = item.Get()) food->HeightPow = pow;
}

// ---------------------------------------------------------------------------------------
// Looks

void Player::Hide() {
    // Only the drawing stops; the objects, their colliders and Update carry on.
    for (const sw::Ref<sw::Renderer>& r : m_RendererList)
        if (sw::Renderer* renderer = r.Get()) renderer->SetEnabled(false);
}

void Player::Show() {
    for (const sw::Ref<sw::Renderer>& r : m_RendererList)
        if (sw::Renderer* renderer = r.Get()) renderer->SetEnabled(true);
}

void Player::ShakeBody(float pow) {
    sw::Transform* root = FoodRoot.Get();
    // Written as a negated test so that a NaN strength is turned away along with zero and negative
    // ones.
    if (!(pow > 0.0f) || !root) return;
    sw::Tweens::ShakePosition(root, kShakeBodyDuration, pow, kShakeBodyVibrato,
                              kShakeBodyRandomness, true)
        .OnComplete([ref = sw::Ref<sw::Transform>(root)] {
            // Puts the root back exactly on the runner, whatever remainder the shake leaves
            // behind.
            if (sw::Transform* t = ref.Get()) t->SetLocalPosition(glm::vec3(0.0f));
        });
}

void Player::ShakeCamera(float pow) {
    if (GameManager* gm = GameManager::Instance()) gm->ShakeCamera(pow);
}

void Player::SetBreadSkin(const std::string& id) {
    const BreadSkinSetting* setting = BreadSkinSetting::Instance();
    const BreadSkin* skin = setting ? setting->GetBreadSkin(id) : nullptr;
    if (!skin) {
        // The current bread stays.
        sw::Log::Warning("SetBreadSkin: unknown bread skin \"" + id + "\"");
        return;
    }
    sw::Transform* upRoot = UpToastRoot.Get();
    sw::Transform* bottomRoot = BottomBreadRoot.Get();
    if (upRoot) GameObjectExtensions::DestroyChild(upRoot->gameObject(), false);
    if (bottomRoot) GameObjectExtensions::DestroyChild(bottomRoot->gameObject(), false);
    if (upRoot) CreateBread(skin->TopBreadPrefab.name, upRoot, UpperToast.Get(), 0.0f);
    if (bottomRoot)
        CreateBread(skin->BottomBreadPrefab.name, bottomRoot, BottomToast.Get(), kBottomBreadPad);
    // The old slices' renderers go at the end of the frame; Hide and Show need the new ones.
    CollectRenderers();
}

void Player::CreateBread(const std::string& templateName, sw::Transform* root, Food* toast,
                         float heightPad) {
    sw::GameObject* bread = sw::Instantiate(templateName, root);
    if (!bread) return;
    for (sw::BoxCollider* box : bread->GetComponentsInChildren<sw::BoxCollider>(false)) {
        // The box serves only to give the slice its thickness and is then switched off. With
        // several boxes the last one decides. A bottom slice box 0.2 high gives 0.24 with its
        // clearance. The paint copy is made after this loop, so its boxes are not among those
        // read.
        if (toast) toast->Height = box->size().y + heightPad;
        box->SetEnabled(false);
    }
    if (sw::GameObject* paint = sw::Instantiate(templateName, bread->transform())) {
        // The copy hangs below the bread made from the same template. Resetting its rotation and
        // scale keeps those of the template from being applied twice, so that it matches the
        // bread's surface.
        paint->transform()->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        paint->transform()->SetLocalScale(glm::vec3(1.0f));
        PaintSetting(paint);
    }
}

void Player::PaintSetting(sw::GameObject* paint) {
    // Must come before the loop below, which adds the mesh colliders that have to stay enabled.
    for (sw::Collider* c : paint->GetComponentsInChildren<sw::Collider>(true)) c->SetEnabled(false);
    for (sw::MeshRenderer* r : paint->GetComponentsInChildren<sw::MeshRenderer>(true)) {
        r->SetSharedMaterial(PaintMaterial);
        // The bread underneath has the same shape and can cast the shadow for both.
        r->shadowCastingMode = sw::ShadowCastingMode::Off;
        sw::GameObject* go = r->gameObject();
        auto* collider = go->AddComponent<sw::MeshCollider>();
        // A trigger, like the food's paint copies: paint hits are contacts, nothing bumps.
        collider->SetTrigger(true);
        if (const sw::Mesh* mesh = r->mesh()) collider->SetMesh(mesh->positions, mesh->indices);
        go->AddComponent<sw::PaintTarget>();
        // SetUpLayers switches off this layer's contacts with the course, the runner and the food,
        // which leaves the paint sources.
        go->SetLayer(kPaintLayer);
    }
}
