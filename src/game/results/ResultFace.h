#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/flow/BaseGameObject.h"
#include "game/flow/GameEvent.h"

namespace sw {
class Animator;
class Transform;
}  // namespace sw

// The taster at the goal: builds its face model from the selected face skin, plays the
// eating and reaction animations the result chooses, and (debug) blends between "tasty"
// and "hot" while food is collected.
class ResultFace : public BaseGameObject {
    SW_COMPONENT(ResultFace)
public:
    enum class ResultType : int32_t { SUCCESS = 0, HOT = 1, YUCKY = 2, HOT_EX = 3 };
    enum class HotType : int32_t { Red = 0, Green = 1, Yellow = 2 };

    // Reaction triggers by ResultType, one table per dominant pepper.
    static constexpr std::array<std::string_view, 4> s_result_anim_triggers{
        "result_success", "result_hot", "result_yucky", "result_hot_2"};
    static constexpr std::array<std::string_view, 4> s_result_anim_triggers_green{
        "result_success", "result_hot_green", "result_yucky", "result_hot_green_2"};
    static constexpr std::array<std::string_view, 4> s_result_anim_triggers_yellow{
        "result_success", "result_hot_yellow", "result_yucky", "result_hot_yellow_2"};

    // Animator parameter names shared with the face models' controllers.
    static constexpr std::string_view kTriggerReset = "reset";
    static constexpr std::string_view kTriggerEat = "eat";
    static constexpr std::string_view kFloatTasty = "tasty";
    static constexpr std::string_view kFloatHot = "hot";
    static constexpr std::string_view kStateBlend = "Blend";
    // Used when the selected face skin is unknown.
    static constexpr std::string_view kDefaultFace = "FACE_01";

    // --- authored ---
    sw::Ref<sw::Transform> ContentsRoot;
    // Taken from the face model whenever it is rebuilt.
    sw::Ref<sw::Animator> Animator;

    static void Reflect(sw::Fields<ResultFace>& f);

    // Rebuilds the face model from the selected face skin, at rest.
    void ResetResult();
    // Sets the trigger "reset".
    void ResetFace();
    // Sets "eat", then the reaction trigger of `type` in the table of `hotType`.
    void StartResult(ResultType type, HotType hotType);
    // New blend targets; the face approaches them every frame.
    void UpdateFaceBlend(float tasty, float hot);
    void SetTasty(float v);
    void SetHot(float v);

    // The trigger StartResult sets after "eat"; empty when there is none.
    static constexpr std::string_view ResultTrigger(ResultType type, HotType hotType) {
        const auto index = static_cast<size_t>(type);
        if (index >= s_result_anim_triggers.size()) return {};
        switch (hotType) {
            case HotType::Red:
                return s_result_anim_triggers[index];
            case HotType::Green:
                return s_result_anim_triggers_green[index];
            case HotType::Yellow:
                return s_result_anim_triggers_yellow[index];
        }
        return {};
    }

    float Tasty() const { return _tasty; }
    float Hot() const { return _hot; }
    float TargetTasty() const { return _target_tasty; }
    float TargetHot() const { return _target_hot; }
    sw::GameObject* ResultFaceObject() const { return m_ResultFaceObject.Get(); }

    void OnNotificationOnClickSkinItem(GameEvent& ev);

    void Awake() override;
    void Update() override;

private:
    sw::Ref<sw::GameObject> m_ResultFaceObject;
    float _tasty = 0.0f;
    float _hot = 0.0f;
    float _target_tasty = 0.0f;
    float _target_hot = 0.0f;
};

SW_ENUM_NAMES(ResultFace::ResultType, {"SUCCESS", ResultFace::ResultType::SUCCESS},
              {"HOT", ResultFace::ResultType::HOT}, {"YUCKY", ResultFace::ResultType::YUCKY},
              {"HOT_EX", ResultFace::ResultType::HOT_EX})
SW_ENUM_NAMES(ResultFace::HotType, {"Red", ResultFace::HotType::Red},
              {"Green", ResultFace::HotType::Green}, {"Yellow", ResultFace::HotType::Yellow})
