#pragma once

#include "engine/camera/VirtualCamera.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

// The goal block of a course (it carries a StageGrid as well): the taster's mouth, its face
// and the cameras of the goal and the result screen.
class GoalGrid : public sw::Component {
    SW_COMPONENT(GoalGrid)
public:
    // Where the sandwich is fed and judged; below the face, so it moves when the face tilts.
    sw::Ref<sw::Transform> MouthRoot;
    sw::Ref<sw::VirtualCamera> VCamera_Goal;
    sw::Ref<sw::VirtualCamera> VCamera_Result;
    // The taster's face object; its face component (ResultFace) is looked up on it.
    sw::Ref<sw::GameObject> ResultFace;

    static void Reflect(sw::Fields<GoalGrid>& f) {
        f.Field("MouthRoot", &GoalGrid::MouthRoot)
            .Field("VCamera_Goal", &GoalGrid::VCamera_Goal)
            .Field("VCamera_Result", &GoalGrid::VCamera_Result)
            .Field("ResultFace", &GoalGrid::ResultFace);
    }
};
