/*
 * Builds a course at run time by chaining block templates, or serves one laid out in its scene.
 * CreateStageBlock clears the old blocks and follows a named block list, or falls back to a random
 * course; both routes place lead-in blocks, the course blocks, a closing dummy and the goal. An
 * anchor position and rotation pass from each block's NextTransform to the next block.
 * AddStageGrid collects food and trap roots under shared ones and tracks the lowest height, so
 * food and ground come after the blocks.
 */
#include "game/stage/StageData.h"

#include <charconv>
#include <cstdint>

#include "data/Data.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/flow/GameManager.h"
#include "game/runner/Food.h"
#include "game/runner/FoodCreate.h"
#include "game/runner/FoodPoint.h"
#include "game/stage/SceneName.h"
#include "game/stage/StageBlockSetting.h"
#include "game/stage/StageRandomSetting.h"
#include "game/stage/StageSceneManager.h"

SW_REGISTER_COMPONENT(StageData)

namespace {

// The stored seed is decimal text; anything else seeds with 0.
int32_t ParseSeed(const std::string& text) {
    int32_t value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // std::from_chars accepts a leading minus but no plus, so the plus is stepped over here.
    if (first != last && *first == '+') ++first;
    const auto [end, error] = std::from_chars(first, last, value);
    // Text left over after the digits, as in "12a", fails as well, and so does a number outside
    // the 32-bit range.
    if (error != std::errc() || end != last || first == last) {
        sw::Log::Warning("StageData: the stored seed \"" + text +
                         "\" is not a decimal integer; 0 is used");
        return 0;
    }
    return value;
}

// seed + level, wrapping like the 32-bit sum it stands for.
int32_t RandomStageSeed(int32_t seed, int32_t level) {
    // Signed overflow is undefined in C++, so the sum is taken unsigned: 2147483647 + 1 becomes
    // -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(seed) + static_cast<uint32_t>(level));
}

}  // namespace

void StageData::Awake() {
    StageSceneManager* manager = StageSceneManager::Instance();
    if (!manager) {
        // Opened on its own: restart the game through the boot scene at this level.
        Data::SetCurrentLevel(StageID);
        sw::Scenes().LoadSceneAsync(SceneName::LOADING, sw::LoadSceneMode::Single);
        return;
    }
    manager->OnAwakeStageData(this);
    gameObject()->SetActive(false);
}

void StageData::Start() {
    RefreshGridList();
}

void StageData::RefreshGridList() {
    m_StageGridList.clear();
    const sw::Transform* grid = GridRoot.Get();
    if (!grid) return;
    for (StageGrid* block : grid->gameObject()->GetComponentsInChildren<StageGrid>(true))
        m_StageGridList.emplace_back(block);
}

// A course that is not block-built is scanned again on each call; a block-built one returns its
// blocks in the order they were added. Blocks that no longer exist are left out.
std::vector<StageGrid*> StageData::GetGridList() {
    if (!IsBlockBuild) RefreshGridList();
    std::vector<StageGrid*> out;
    out.reserve(m_StageGridList.size());
    for (const sw::Ref<StageGrid>& block : m_StageGridList)
        if (StageGrid* live = block.Get()) out.push_back(live);
    return out;
}

// A null exit leaves the anchor unchanged, so the next block is placed where the last one was
// meant to go.
void StageData::Advance(const sw::Transform* next, glm::vec3& anchorPos, glm::quat& anchorRot) {
    if (!next) return;
    anchorPos = next->position();
    anchorRot = next->rotation();
}

void StageData::AddLeadIn(glm::vec3& anchorPos, glm::quat& anchorRot) {
    const StageBlockSetting* blocks = StageBlockSetting::Instance();
    // Callers pass both anchors in without a value, so they are set before the early return. The
    // quaternion takes w first, which makes this the identity.
    anchorPos = DUMMY_GRID_SECOND_POS;
    anchorRot = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    if (!blocks) return;
    AddStageGrid(blocks->DummyGrid, DUMMY_GRID_FIRST_POS, anchorRot);
    Advance(AddStageGrid(blocks->DummyGrid, DUMMY_GRID_SECOND_POS, anchorRot), anchorPos,
            anchorRot);
}

// An empty ID asks for a random course without a warning; an unknown ID leads there too, but is
// logged.
void StageData::CreateStageBlock(const std::string& stageId) {
    ClearBlock();
    _min_y = 0.0f;
    if (stageId.empty()) {
        CreateRandomStage();
        return;
    }
    const StageBlockSetting* blocks = StageBlockSetting::Instance();
    const StageSetting* setting = blocks ? blocks->GetStageSetting(stageId) : nullptr;
    if (!setting) {
        sw::Log::Warning("StageData: no block course \"" + stageId +
                         "\"; a random course is built instead");
        CreateRandomStage();
        return;
    }

    m_StageGridList.clear();
    glm::vec3 anchorPos;
    glm::quat anchorRot;
    AddLeadIn(anchorPos, anchorRot);
    for (const sw::TemplateRef& block : setting->BlockList)
        Advance(AddStageGrid(block, anchorPos, anchorRot), anchorPos, anchorRot);
    AddGoalGrid(anchorPos, anchorRot);
    // Food comes after all blocks because the points are searched below FoodRoot, where
    // AddStageGrid has moved them. The ground comes last, once _min_y is final.
    CreateStageBlockFood(setting->FoodList);
    FixGroundY();
}

void StageData::CreateRandomStage() {
    const StageRandomSetting* random = StageRandomSetting::Instance();
    // Seeding before the first draw makes a seed and level repeat their course as long as the
    // block lists stay the same. Adding, removing or reordering draws below changes the courses
    // that existing seeds give.
    sw::Random::InitState(RandomStageSeed(ParseSeed(Data::Seed()), Data::CurrentLevel()));

    m_StageGridList.clear();
    glm::vec3 anchorPos;
    glm::quat anchorRot;
    AddLeadIn(anchorPos, anchorRot);

    // Set to -1 or 1 by the first turn and not put back to 0, so a course has at most one turn and
    // is straight after it.
    int turn = 0;
    // Without the settings the loop does not run, which is why random can be used unchecked inside
    // it; the lead-in and goal are still built.
    const int blockNum = random ? random->MaxBlockNum : 0;
    for (int i = 0; i < blockNum; ++i) {
        RundomBlockType type = RundomBlockType::Straight;
        const float v = sw::Random::value();
        if (v < RANDOM_TURN_RATE && turn == 0) {
            const float w = sw::Random::value();
            type = w < RANDOM_LEFT_RATE ? RundomBlockType::Left : RundomBlockType::Right;
            turn = type == RundomBlockType::Left ? -1 : 1;
        }
        const std::vector<sw::TemplateRef>& list =
            type == RundomBlockType::Left    ? random->LeftBlockList
            : type == RundomBlockType::Right ? random->RightBlockList
                                             : random->StraightBlockList;
        const int index = sw::Random::Range(0, static_cast<int>(list.size()));
        if (list.empty()) {
            sw::Log::Warning(std::string("StageData: no ") + sw::EnumToString(type) +
                             " blocks for random courses; the block is left out");
            continue;
        }
        Advance(AddStageGrid(list[static_cast<size_t>(index)], anchorPos, anchorRot), anchorPos,
                anchorRot);
    }

    AddGoalGrid(anchorPos, anchorRot);
    CreateStageBlockFood(random ? random->FoodList : std::vector<FoodType>{});
    FixGroundY();
}

// Returns the new block's exit, or null if nothing was created, the block has no StageGrid or its
// exit is unset. A block without a StageGrid stays in the scene and counts towards _min_y, but is
// not listed.
sw::Transform* StageData::AddStageGrid(const sw::TemplateRef& block, const glm::vec3& pos,
                                       const glm::quat& rot) {
    sw::Transform* grid = GridRoot.Get();
    if (!grid) {
        sw::Log::Error("StageData: GridRoot is not set; no block can be added");
        return nullptr;
    }
    sw::GameObject* instance = block.Instantiate(grid);
    if (!instance) return nullptr;
    StageGrid* stageGrid = instance->GetComponentInChildren<StageGrid>(true);
    instance->transform()->SetPositionAndRotation(pos, rot);
    // _min_y starts at 0 for each build, so the ground can only go down: block heights 0, -4 and 2
    // give -4.
    if (pos.y < _min_y) _min_y = pos.y;
    if (!stageGrid) {
        sw::Log::Warning("StageData: block template \"" + block.name + "\" has no StageGrid");
        return nullptr;
    }
    // The block must already be in place here, since roots moved out from under it no longer
    // follow it.
    if (stageGrid->FoodRoot && FoodRoot) stageGrid->FoodRoot->SetParent(FoodRoot.Get(), true);
    if (stageGrid->TrapRoot && TrapRoot) stageGrid->TrapRoot->SetParent(TrapRoot.Get(), true);
    m_StageGridList.emplace_back(stageGrid);
    return stageGrid->NextTransform.Get();
}

// Puts one more dummy block before the goal. The goal is not added through AddStageGrid, so its
// food and trap roots stay with it and its height does not affect _min_y.
void StageData::AddGoalGrid(const glm::vec3& pos, const glm::quat& rot) {
    const StageBlockSetting* blocks = StageBlockSetting::Instance();
    sw::Transform* grid = GridRoot.Get();
    if (!blocks || !grid) return;
    glm::vec3 goalPos = pos;
    glm::quat goalRot = rot;
    Advance(AddStageGrid(blocks->DummyGrid, pos, rot), goalPos, goalRot);

    sw::GameObject* instance = blocks->GoalGrid.Instantiate(grid);
    if (!instance) return;
    // The member GoalGrid hides the class of the same name, so the type needs the leading ::.
    GoalGrid.Reset(instance->GetComponentInChildren<::GoalGrid>(true));
    instance->transform()->SetPositionAndRotation(goalPos, goalRot);
    if (StageGrid* stageGrid = instance->GetComponentInChildren<StageGrid>(true))
        m_StageGridList.emplace_back(stageGrid);
}

void StageData::CreateStageBlockFood(const std::string& stageId) {
    const StageBlockSetting* blocks = StageBlockSetting::Instance();
    const StageSetting* setting = blocks ? blocks->GetStageSetting(stageId) : nullptr;
    // An unknown ID gives an empty list: no point is filled, but the trap pass still runs.
    CreateStageBlockFood(setting ? setting->FoodList : std::vector<FoodType>{});
}

void StageData::CreateStageBlockFood(const std::vector<FoodType>& foodList) {
    if (const sw::Transform* food = FoodRoot.Get()) {
        GameManager* game = nullptr;
        for (FoodPoint* point : food->gameObject()->GetComponentsInChildren<FoodPoint>(false)) {
            // A point placed earlier in this frame is gone at its end; never fill it twice.
            if (point->gameObject()->IsDestroyRequested()) continue;
            // Index picks the entry in foodList. With three entries, points 0 to 2 are filled,
            // while a point with index 3 or -1 stays as it is.
            if (point->Index < 0 || point->Index >= static_cast<int>(foodList.size())) continue;
            // The manager is looked up when the first usable point needs it. Without one the break
            // ends this loop only, and the traps are still handled.
            if (!game && !(game = GameManager::Instance())) break;
            sw::GameObject* item = game->CreateFood(foodList[static_cast<size_t>(point->Index)]);
            if (!item) continue;
            // The food becomes a sibling of its point, not a child, so it survives when the point
            // is destroyed.
            item->transform()->SetParent(point->transform()->parent(), true);
            item->transform()->SetPosition(point->transform()->position());
            sw::Destroy(point->gameObject());
        }
    }
    if (const sw::Transform* trap = TrapRoot.Get()) {
        for (FoodCreate* creator : trap->gameObject()->GetComponentsInChildren<FoodCreate>(true)) {
            creator->UpdateFoodList();
            for (const sw::GameObject* root :
                 {creator->GoodFoodRoot.Get(), creator->BadFoodRoot.Get()}) {
                if (!root) continue;
                for (Food* item : root->GetComponentsInChildren<Food>(true))
                    item->InitialHide = true;
            }
        }
    }
}

void StageData::FixGroundY() {
    if (sw::Transform* background = BackgroundRoot.Get())
        background->SetPosition(glm::vec3(0.0f, _min_y, 0.0f));
}

void StageData::ClearBlock() {
    // Collected first, then destroyed at once, so a rebuild in this frame starts empty.
    std::vector<sw::Ref<sw::GameObject>> doomed;
    // Only the children go; the three roots stay for the next build.
    for (const sw::Ref<sw::Transform>& root : {GridRoot, FoodRoot, TrapRoot}) {
        const sw::Transform* t = root.Get();
        if (!t) continue;
        for (int i = 0; i < t->childCount(); ++i) doomed.emplace_back(t->GetChild(i)->gameObject());
    }
    // Destroying one object can take a later entry with it if one root lies below another, so each
    // reference is resolved again first.
    for (const sw::Ref<sw::GameObject>& object : doomed)
        if (sw::GameObject* live = object.Get()) sw::DestroyImmediate(live);
    m_StageGridList.clear();
}
