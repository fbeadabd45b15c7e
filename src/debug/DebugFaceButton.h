#pragma once

#include <string>

#include "engine/animation/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"

class DebugFaceManager;

// What a face preview button does when it is pressed.
enum class DebugFaceButtonAction { Face, BackGround, Stage };

// One button of the face preview: plays a trigger of the face, or steps the backgrounds, or
// shows and hides the course. Its manager hands it the face's animator.
class DebugFaceButton : public sw::Component {
    SW_COMPONENT(DebugFaceButton)
public:
    static constexpr const char* kNoTriggerError =
        "DebugFaceButtonの[_triggerName]が指定されていません";
    static constexpr const char* kNoBackGroundsError =
        "DebugFaceManagerにBackGrounds登録がされていません";
    static constexpr const char* kNoStageError =
        "DebugFaceManagerにStage(コース)登録がされていません";

    std::string _triggerName;
    sw::Ref<sw::Animator> Animator;
    sw::Ref<::DebugFaceManager> DebugFaceManager;
    bool _isStageDisplay = true;
    int _displayBGIndex = 0;
    // The operation the Button on this object runs.
    DebugFaceButtonAction _action = DebugFaceButtonAction::Face;

    void Setup(sw::Animator* animator, ::DebugFaceManager* manager);

    // Fires _triggerName (an empty name is logged and fired all the same).
    void OnClickFaceButton();
    // Hides the shown background and shows the next, wrapping around.
    void ChangeBackGround();
    // Hides the course, then shows it, alternately.
    void DisplayStage();

    void Start() override;

    static void Reflect(sw::Fields<DebugFaceButton>& f);
};

SW_ENUM_NAMES(DebugFaceButtonAction, {"Face", DebugFaceButtonAction::Face},
              {"BackGround", DebugFaceButtonAction::BackGround},
              {"Stage", DebugFaceButtonAction::Stage})
