#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reactive/Unit.h"
#include "engine/render/Material.h"
#include "game/flow/BaseGameObject.h"
#include "game/flow/GameEvent.h"
#include "game/runner/TouchInfo.h"

namespace sw {
class Animator;
class CharacterController;
class Collider;
class GameObject;
class Renderer;
}  // namespace sw
class Food;
class FollowTarget;
class StageData;
class TouchEvent;
class WayPointMove;

// The runner: the bottom slice of bread carrying the food stack, with the upper slice on
// top. While a run is on it follows the course's waypoint follower forward and places
// itself sideways between the path's edge lines from the player's drag; it falls under its
// own per-frame gravity, picks up food, loses its stack on walls and traps, and drops into
// the taster's mouth at the goal.
class Player : public BaseGameObject {
    SW_COMPONENT(Player)
public:
    enum class DeadType : int32_t { Trap = 0, Fall = 1 };

    // Parent of the stack's visuals; shaken by ShakeBody.
    sw::Ref<sw::Transform> FoodRoot;
    // Where the upper and lower bread visuals of the current skin are created.
    sw::Ref<sw::Transform> UpToastRoot;
    sw::Ref<sw::Transform> BottomBreadRoot;
    sw::Ref<Food> BottomToast;
    sw::Ref<Food> UpperToast;
    // States "Idle", "Run", "Dead", "Jump", "Yoroke".
    sw::Ref<sw::Animator> Animator;
    // Forward speed along the path, units per second (replaced from the tuning).
    float SpeedZ = 2.0f;
    // Sideways drag gain (replaced from the tuning).
    float SpeedX = 1.0f;
    // The path follower's target object; the runner copies its facing.
    sw::Ref<sw::Transform> FollowTransform;
    sw::Ref<::WayPointMove> WayPointMove;
    // Marker kept at the top of the stack, and its smoothed follower.
    sw::Ref<sw::Transform> TopLimit;
    sw::Ref<FollowTarget> TopLimitFollow;

    static constexpr float DefaultGravity = 0.5f;
    // Stack squash state.
    float FoodHeightPow = 1.0f;
    float ChangeFoodHeightPow = 1.0f;
    float ChangeFoodHeightPowTime = 0.2f;
    float ChangeFoodHeightPowTimeCount = 0.0f;
    float ypow = 1.0f;
    // How much mvy decreases per second.
    float Gravity = DefaultGravity;
    // Vertical displacement per frame (world units per frame, not per second).
    float mvy = 0.0f;
    // Camera marker that follows the sideways offset only beyond +-1.5.
    sw::Ref<sw::Transform> OfsLimit;
    // Material of the paintable copies of the bread.
    std::shared_ptr<sw::Material> PaintMaterial;

    // Raised when an item joins or leaves the stack, and when the whole stack is lost.
    sw::Event<Food*> OnGetFood;
    sw::Event<Food*> OnDropFood;
    sw::Event<> OnDropAllFood;

    // --- run ---
    // Prepares the runner for a level.
    void Initialize();
    void UpdateConfig();
    void StartRun();
    void EnableMove();
    void DisableMove();
    void Idle();
    void Jump();
    bool IsJump() const { return m_bJump; }
    void Goal();
    void GoalAction();
    void Dead(DeadType deadType);
    // Loses the whole stack, optionally hopping back first.
    void Drop(bool knockBack);

    // --- stack ---
    void AddFood(Food* food);
    void DropFood(Food* food);
    void ClearFood();
    Food* GetTopFood() const;
    Food* GetBottomFood() const;
    Food* GetTopToast() const;
    Food* GetBottomToast() const;
    // Bottom first; the bread slices are not in it.
    const std::vector<sw::Ref<Food>>& GetFoodList() const { return m_foodList; }
    // Bindable actions; the argument is ignored.
    void DropTopFood(sw::Unit arg);
    void DropBottomFood(sw::Unit arg);
    void UpdateFoodTransform();
    void SetFoodHeightPow(float pow);
    void UpdateFoodHeight();
    // (x, highest stacked item or upper slice, z).
    glm::vec3 GetTopLimitPos() const;

    // --- looks ---
    void Hide();
    void Show();
    void SetBreadSkin(const std::string& id);
    void ShakeBody(float pow);
    void ShakeCamera(float pow);

    // --- drag, from screen positions ---
    void SetDragStart(const glm::vec3& pos);
    void SetDragUpdate(const glm::vec3& pos);
    void SetDragEnd(const glm::vec3& pos);
    void TouchInputEvent(TouchInfo touchInfo);

    void OnNotificationClickSkinItem(GameEvent& ev);
    void OnNotificationFoodPutOnEnd(GameEvent& ev);

    // --- state, read only ---
    bool IsMove() const { return m_IsMove; }
    bool IsGoal() const { return m_bGoal; }
    float OfsX() const { return m_OfsX; }
    const glm::vec3& DragPow() const { return m_DragPow; }
    const glm::vec3& TouchPos() const { return m_TouchPos; }
    float JumpPow() const { return m_JumpPow; }
    float JumpGravity() const { return m_JumpGravity; }
    bool EnableDeadTrap() const { return m_EnableDeadTrap; }
    const glm::vec3& PrevPosition() const { return m_PrevPosition; }
    sw::CharacterController* CharacterController() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(sw::Collider& other) override;

    // Defined with the registration, where the referenced types are complete.
    static void Reflect(sw::Fields<Player>& f);

private:
    void PlayAnimation(const char* state);
    void SetFollowerMove(bool move);
    // Screen position to viewport position at the runner's depth.
    glm::vec3 ToViewport(const glm::vec3& screen) const;
    void MoveController(const glm::vec3& motion);
    // Creates one slice of a skin under `root` with its paintable copy; the slice's box
    // collider gives the toast's height.
    void CreateBread(const std::string& templateName, sw::Transform* root, Food* toast,
                     float heightPad);
    void PaintSetting(sw::GameObject* paint);
    void CollectRenderers();
    // Which of the runner's layers (runner, food, paintable copies, thrown-away copies) meet.
    void SetUpLayers();
    void FaceAlong(sw::Transform* t, const glm::vec3& forward);
    void PlaceTopLimit();

    sw::Ref<sw::CharacterController> m_CharacterController;
    // The course shown when the runner was last prepared (its lowest ground bounds the fall).
    sw::Ref<StageData> m_StageData;
    std::vector<sw::Ref<Food>> m_foodList;
    sw::Ref<TouchEvent> touchEvent;
    float m_JumpPow = 9.0f;
    std::vector<sw::Ref<sw::Renderer>> m_RendererList;
    bool m_IsMove = false;
    bool m_bGoal = false;
    float m_OfsX = 0.0f;
    float m_JumpGravity = 0.25f;
    bool m_EnableDeadTrap = true;
    glm::vec3 m_PrevPosition{0.0f};
    bool m_bJump = false;
    glm::vec3 m_TouchPos{0.0f};
    glm::vec3 m_DragPow{0.0f};
    // Scratch copy for Drop, kept to avoid an allocation per drop.
    std::vector<sw::Ref<Food>> m_dropScratch;
};
