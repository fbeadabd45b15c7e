#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Content.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "game/runner/FoodType.h"
#include "game/stage/GoalGrid.h"
#include "game/stage/StageGrid.h"

// The root of a course scene: its blocks, food, traps and goal. Block-built roots (the blank
// scene's) build their course from templates on every change to them.
class StageData : public sw::Component {
    SW_COMPONENT(StageData)
public:
    // The three kinds of random block.
    enum class RundomBlockType : int32_t { Straight = 0, Left = 1, Right = 2 };

    // Where the lead-in blocks go: one behind the start, one at the origin.
    static constexpr glm::vec3 DUMMY_GRID_FIRST_POS{0.0f, 0.0f, -20.0f};
    static constexpr glm::vec3 DUMMY_GRID_SECOND_POS{0.0f, 0.0f, 0.0f};
    // The random builder's draws: a turn is possible below the first, left below the second.
    static constexpr float RANDOM_TURN_RATE = 0.3f;
    static constexpr float RANDOM_LEFT_RATE = 0.5f;

    // The level this scene stands for when it is opened on its own.
    int StageID = 0;
    // Parent of all stage blocks of the course.
    sw::Ref<sw::Transform> GridRoot;
    // Parent of all food objects and food points.
    sw::Ref<sw::Transform> FoodRoot;
    // Parent of all traps, gates and obstacles.
    sw::Ref<sw::Transform> TrapRoot;
    // The goal block; set in the scene, or by AddGoalGrid for block-built courses.
    sw::Ref<::GoalGrid> GoalGrid;
    // The background that FixGroundY lowers to the course's lowest point; may be null.
    sw::Ref<sw::Transform> BackgroundRoot;
    bool IsBlockBuild = false;

    static void Reflect(sw::Fields<StageData>& f) {
        f.Field("StageID", &StageData::StageID)
            .Field("GridRoot", &StageData::GridRoot)
            .Field("FoodRoot", &StageData::FoodRoot)
            .Field("TrapRoot", &StageData::TrapRoot)
            .Field("GoalGrid", &StageData::GoalGrid)
            .Field("BackgroundRoot", &StageData::BackgroundRoot)
            .Field("IsBlockBuild", &StageData::IsBlockBuild);
    }

    // The lowest block anchor height of a block-built course (never above 0); 0 for a
    // hand-made course.
    float MinY() const { return _min_y; }

    // The blocks in course order: as built for a block-built root, else every StageGrid below
    // GridRoot (inactive ones included), searched afresh.
    std::vector<StageGrid*> GetGridList();

    // Builds the course `stageId`, or a random one when it is empty. An id no StageSetting
    // has builds a random course too (with a warning).
    void CreateStageBlock(const std::string& stageId = "");
    void CreateRandomStage();
    // Adds a block at a world placement; returns its exit anchor (null when the template
    // cannot be built).
    sw::Transform* AddStageGrid(const sw::TemplateRef& block, const glm::vec3& pos,
                                const glm::quat& rot);
    // Adds a lead-in block and the goal block after it.
    void AddGoalGrid(const glm::vec3& pos, const glm::quat& rot);
    // Puts food on the food points (kind from the course's list) and hides the gates' food.
    void CreateStageBlockFood(const std::string& stageId);
    void CreateStageBlockFood(const std::vector<FoodType>& foodList);
    void FixGroundY();
    // Destroys every block, food and trap of the previous build at once.
    void ClearBlock();

    // Registration with the stage scene loader; redirects to the boot scene without one.
    void Awake() override;
    void Start() override;

private:
    // Adds the two lead-in blocks; returns the anchor after them.
    void AddLeadIn(glm::vec3& anchorPos, glm::quat& anchorRot);
    // Moves the anchor to `next` when there is one.
    static void Advance(const sw::Transform* next, glm::vec3& anchorPos, glm::quat& anchorRot);
    void RefreshGridList();

    std::vector<sw::Ref<StageGrid>> m_StageGridList;
    float _min_y = 0.0f;
};

SW_ENUM_NAMES(StageData::RundomBlockType, {"Straight", StageData::RundomBlockType::Straight},
              {"Left", StageData::RundomBlockType::Left},
              {"Right", StageData::RundomBlockType::Right})
