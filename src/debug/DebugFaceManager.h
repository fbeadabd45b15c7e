#pragma once

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/ui/Button.h"

namespace sw {
class GameObject;
class Transform;
}  // namespace sw

// The face preview scene ("_DebugFacial"): shows the selected face skin, hands its animator to
// every preview button, and goes back to the game from its back button.
class DebugFaceManager : public sw::Component {
    SW_COMPONENT(DebugFaceManager)
public:
    static constexpr const char* kNoButtonsError =
        "DebugFaceButtonがCanvas要素以下に１つもアタッチされていません";

    sw::Ref<sw::GameObject> _rootCanvas;
    // The face's animator: the authored stand-in until the selected skin's model is built.
    sw::Ref<sw::Animator> _animator;
    sw::Ref<sw::GameObject> Stage;
    std::vector<sw::Ref<sw::GameObject>> BackGrounds;
    // Where the selected face skin's model is built (it replaces the stand-in); unset keeps
    // the stand-in.
    sw::Ref<sw::Transform> _faceRoot;
    // Boots the game again.
    sw::Ref<sw::Button> _backButton;

    void Start() override;

    static void Reflect(sw::Fields<DebugFaceManager>& f) {
        f.Field("_rootCanvas", &DebugFaceManager::_rootCanvas)
            .Field("_animator", &DebugFaceManager::_animator)
            .Field("Stage", &DebugFaceManager::Stage)
            .Field("BackGrounds", &DebugFaceManager::BackGrounds)
            .Field("_faceRoot", &DebugFaceManager::_faceRoot)
            .Field("_backButton", &DebugFaceManager::_backButton);
    }

private:
    void BuildSelectedFace();
};
