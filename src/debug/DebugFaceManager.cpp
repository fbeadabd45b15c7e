/*
 * Prepares the face preview at Start: the selected skin's model is built first, then each
 * DebugFaceButton found below the root canvas gets the resulting animator, and last the back
 * button is wired to load the LOADING scene. If no model can be built, the authored animator stays
 * in use.
 */
#include "debug/DebugFaceManager.h"

#include <string>

#include "data/Data.h"
#include "debug/DebugFaceButton.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/skins/FaceSkinSetting.h"
#include "game/stage/SceneName.h"

SW_REGISTER_COMPONENT(DebugFaceManager)

void DebugFaceManager::Start() {
    BuildSelectedFace();
    sw::GameObject* canvas = _rootCanvas.Get();
    const std::vector<DebugFaceButton*> buttons =
        canvas ? canvas->GetComponentsInChildren<DebugFaceButton>(true)
               : std::vector<DebugFaceButton*>{};
    if (buttons.empty()) sw::Log::Error(kNoButtonsError);
    for (DebugFaceButton* button : buttons) button->Setup(_animator.Get(), this);
    if (sw::Button* back = _backButton.Get())
        (void)back->onClick.Add([] { sw::Scenes().LoadSceneAsync(SceneName::LOADING); });
}

void DebugFaceManager::BuildSelectedFace() {
    sw::Transform* root = _faceRoot.Get();
    if (!root) return;
    const std::string id = Data::SelectFace();
    const FaceSkinSetting* faces = FaceSkinSetting::Instance();
    const FaceSkin* skin = faces ? faces->GetFaceSkin(id) : nullptr;
    sw::GameObject* model = skin ? skin->Prefab.Instantiate(root) : nullptr;
    // Covers three cases: no skin settings, no skin under this id, or a prefab that gave no
    // object.
    if (!model) {
        sw::Log::Warning("DebugFaceManager: no model for the face skin \"" + id +
                         "\"; the stand-in face is shown");
        return;
    }
    // An animator on the model itself is preferred; otherwise the first one found below it is
    // taken.
    sw::Animator* animator = model->GetComponent<sw::Animator>();
    if (!animator) {
        const std::vector<sw::Animator*> below = model->GetComponentsInChildren<sw::Animator>(true);
        animator = below.empty() ? nullptr : below.front();
    }
    if (sw::Animator* standIn = _animator.Get(); standIn && standIn != animator)
        standIn->gameObject()->SetActive(false);
    _animator.Reset(animator);
}
