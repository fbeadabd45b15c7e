/*
 * Shows the face model of the selected skin and drives its animator. ResetResult swaps the model
 * and stores its animator in a shared reference, which the other methods test before use, so a
 * missing model leaves them without visible effect. Results are played through triggers, while two
 * floats ease towards stored targets in Update.
 */
#include "game/results/ResultFace.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "data/Data.h"
#include "data/DebugOptions.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/skins/FaceSkinSetting.h"
#include "game/skins/SkinOwnership.h"

SW_REGISTER_COMPONENT(ResultFace)

void ResultFace::Reflect(sw::Fields<ResultFace>& f) {
    f.Field("ContentsRoot", &ResultFace::ContentsRoot).Field("Animator", &ResultFace::Animator);
}

namespace {

// Face models are authored at this size against the goal.
constexpr float kFaceModelScale = 0.04f;
// Share of the way to the blend targets covered each frame.
constexpr float kBlendPerFrame = 0.2f;

// An unknown id falls back to the default face with a warning. The result can still be null, so
// the caller has to check it.
const FaceSkin* FindFaceSkin(const std::string& id) {
    const FaceSkinSetting* setting = FaceSkinSetting::Instance();
    if (!setting) return nullptr;
    if (const FaceSkin* skin = setting->GetFaceSkin(id)) return skin;
    sw::Log::Warning("ResultFace: unknown face skin \"" + id + "\"; showing " +
                     std::string(ResultFace::kDefaultFace));
    return setting->GetFaceSkin(ResultFace::kDefaultFace);
}

}  // namespace

void ResultFace::Awake() {
    BaseGameObject::Awake();
    AppendEventHandle(GameEventType::NotificationOnClickSkinItem,
                      GameEventHandle::Of(this, &ResultFace::OnNotificationOnClickSkinItem));
}

void ResultFace::OnNotificationOnClickSkinItem(GameEvent&) {
    ResetResult();
}

void ResultFace::ResetResult() {
    const FaceSkin* skin = FindFaceSkin(SkinOwnership::SelectedFace());

    // The old model goes before the new one is known to exist, so a failed load leaves no face.
    // Both references are cleared so that later calls cannot drive the outgoing model.
    if (sw::GameObject* old = m_ResultFaceObject.Get()) sw::Destroy(old);
    m_ResultFaceObject = nullptr;
    Animator = nullptr;

    if (!skin || !skin->Prefab.IsSet()) {
        sw::Log::Error("ResultFace: no face model to show");
    } else if (sw::GameObject* model = skin->Prefab.Instantiate(ContentsRoot.Get())) {
        sw::Transform* t = model->transform();
        t->SetLocalPosition(glm::vec3(0.0f));
        t->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        t->SetLocalScale(glm::vec3(kFaceModelScale));
        m_ResultFaceObject = model;
        Animator = model->GetComponentInChildren<sw::Animator>(true);
    }

    if (sw::Animator* animator = Animator.Get()) {
        if (DebugOptions::Current().RealTimeFaceChange)
            animator->Play(kStateBlend);
        else
            animator->SetTrigger(kTriggerReset);
    }
    // Targets are zeroed along with the current values; otherwise the next Update would pull the
    // new face back towards the previous blend.
    _target_tasty = 0.0f;
    _target_hot = 0.0f;
    SetTasty(0.0f);
    SetHot(0.0f);
}

void ResultFace::ResetFace() {
    if (sw::Animator* animator = Animator.Get()) animator->SetTrigger(kTriggerReset);
}

void ResultFace::StartResult(ResultType type, HotType hotType) {
    sw::Animator* animator = Animator.Get();
    if (!animator) return;
    animator->SetTrigger(kTriggerEat);
    const std::string_view trigger = ResultTrigger(type, hotType);
    // An empty trigger name means this result has no reaction of its own, and only the eat trigger
    // is set.
    if (!trigger.empty()) animator->SetTrigger(trigger);
}

// Stores the targets only; Update moves the shown values there.
void ResultFace::UpdateFaceBlend(float tasty, float hot) {
    _target_tasty = tasty;
    _target_hot = hot;
}

// The value is kept even without an animator, so the easing carries on from it.
void ResultFace::SetTasty(float v) {
    _tasty = v;
    if (sw::Animator* animator = Animator.Get()) animator->SetFloat(kFloatTasty, v);
}

void ResultFace::SetHot(float v) {
    _hot = v;
    if (sw::Animator* animator = Animator.Get()) animator->SetFloat(kFloatHot, v);
}

// Each frame closes a fifth of the remaining gap, whatever the frame's length: from 0 towards 1
// the values run 0.2, 0.36, 0.488.
void ResultFace::Update() {
    SetTasty(_tasty + (_target_tasty - _tasty) * kBlendPerFrame);
    SetHot(_hot + (_target_hot - _hot) * kBlendPerFrame);
}
