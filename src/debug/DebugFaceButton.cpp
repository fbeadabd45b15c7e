/*
 * Turns a press of the UI button on the same object into one of three preview actions, chosen by
 * _action at the moment of the press. Start subscribes a handler that dispatches to
 * OnClickFaceButton, ChangeBackGround or DisplayStage. The animator and the manager arrive through
 * Setup or as reflected fields and are looked up at press time, so Setup may run before or after
 * Start.
 */
#include "debug/DebugFaceButton.h"

#include "debug/DebugFaceManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"

SW_REGISTER_COMPONENT(DebugFaceButton)

void DebugFaceButton::Reflect(sw::Fields<DebugFaceButton>& f) {
    f.Field("_triggerName", &DebugFaceButton::_triggerName)
        .Field("Animator", &DebugFaceButton::Animator)
        .Field("DebugFaceManager", &DebugFaceButton::DebugFaceManager)
        .Field("_isStageDisplay", &DebugFaceButton::_isStageDisplay)
        .Field("_displayBGIndex", &DebugFaceButton::_displayBGIndex)
        .Field("_action", &DebugFaceButton::_action);
}

void DebugFaceButton::Setup(sw::Animator* animator, ::DebugFaceManager* manager) {
    Animator.Reset(animator);
    DebugFaceManager.Reset(manager);
}

void DebugFaceButton::Start() {
    sw::Button* button = GetComponent<sw::Button>();
    if (!button) return;
    // The handler goes through a Ref instead of a bare this, so a press that finds the component
    // gone does nothing.
    const sw::Ref<DebugFaceButton> self(this);
    (void)button->onClick.Add([self] {
        DebugFaceButton* b = self.Get();
        if (!b) return;
        switch (b->_action) {
            case DebugFaceButtonAction::Face:
                b->OnClickFaceButton();
                break;
            case DebugFaceButtonAction::BackGround:
                b->ChangeBackGround();
                break;
            case DebugFaceButtonAction::Stage:
                b->DisplayStage();
                break;
        }
    });
}

void DebugFaceButton::OnClickFaceButton() {
    if (_triggerName.empty()) sw::Log::Error(kNoTriggerError);
    if (sw::Animator* animator = Animator.Get()) animator->SetTrigger(_triggerName);
}

void DebugFaceButton::ChangeBackGround() {
    ::DebugFaceManager* manager = DebugFaceManager.Get();
    if (!manager || manager->BackGrounds.empty()) {
        sw::Log::Error(kNoBackGroundsError);
        return;
    }
    // Not zero after the check above, which the modulo needs. It is signed because the index may
    // be negative: with 3 backgrounds, -1 gives (-1 + 3) % 3 = 2.
    const int count = static_cast<int>(manager->BackGrounds.size());
    // An authored index past the list counts from the start again.
    const int shown = ((_displayBGIndex % count) + count) % count;
    if (sw::GameObject* bg = manager->BackGrounds[static_cast<size_t>(shown)].Get())
        bg->SetActive(false);
    // With 3 backgrounds, 2 steps on to 0. A single background is hidden and then shown again.
    _displayBGIndex = (shown + 1) % count;
    if (sw::GameObject* bg = manager->BackGrounds[static_cast<size_t>(_displayBGIndex)].Get())
        bg->SetActive(true);
}

void DebugFaceButton::DisplayStage() {
    ::DebugFaceManager* manager = DebugFaceManager.Get();
    sw::GameObject* stage = manager ? manager->Stage.Get() : nullptr;
    if (!stage) {
        sw::Log::Error(kNoStageError);
        return;
    }
    // Flipped only once a stage is found, so a failed press does not disturb the alternation.
    _isStageDisplay = !_isStageDisplay;
    stage->SetActive(_isStageDisplay);
}
