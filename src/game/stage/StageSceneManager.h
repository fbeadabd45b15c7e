#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/coroutine/Coroutine.h"
#include "game/flow/SceneSingleton.h"
#include "game/stage/StageData.h"

// Loads the course scenes of the stage order in force next to the game, keeps each one's
// stage root hidden and shows one course at a time. Survives scene changes.
class StageSceneManager : public SceneSingleton<StageSceneManager> {
    SW_COMPONENT(StageSceneManager)
public:
    // One stage scene whose loading was started.
    struct StageSceneInfo {
        // Exactly as the stage order spells it.
        std::string SceneName;
        // The loaded scene, set when its load completes. Check it with ResolveScene before
        // use: it is not cleared when the scene goes away.
        sw::Scene* Scene = nullptr;
        // The scene's stage root, set when the root registers at its creation.
        sw::Ref<::StageData> StageData;
    };

    static constexpr const char* DEFAULT_BLANK_SCENE_NAME = "Stage_Blank";

    // In the order loading was started.
    std::vector<StageSceneInfo> StageSceneList;
    // The scene that hosts block-built courses; loaded last.
    std::string BlankSceneName = DEFAULT_BLANK_SCENE_NAME;
    // Real seconds into a frame until which the next scene still loads in that frame rather
    // than the next one; 0 loads one scene a frame. The order and the records are the same.
    float FrameLoadBudget = 0.0f;

    static void Reflect(sw::Fields<StageSceneManager>& f) {
        f.Field("BlankSceneName", &StageSceneManager::BlankSceneName);
        f.Field("FrameLoadBudget", &StageSceneManager::FrameLoadBudget);
    }

    // Each starts its frame-stepped sequence and returns at once. A call while another
    // sequence runs is refused with a warning.
    void LoadAllStage();
    void LoadMissingStage();
    void UnloadAllStage();

    bool IsDone() const { return m_isDone; }
    // True once loading of that exact name was started (it may still be running).
    bool IsLoadedStage(const std::string& sceneName) const;

    // Shows the course of that name: a loaded course scene, or the blank scene for anything
    // else (a block-course id is built there; an empty name builds a random course).
    void ChangeScene(const std::string& stageName);
    // Shows the course of level `stage` (1-based) as the stage order in force says.
    void ChangeScene(int stage);

    const StageSceneInfo& GetCurrentStageSceneInfo() const { return m_CurrentSceneInfo; }
    // The shown course's stage root; null before the first ChangeScene.
    ::StageData* GetCurrentStageData() const { return m_CurrentSceneInfo.StageData.Get(); }
    std::vector<StageSceneInfo>& GetStageInfoList() { return StageSceneList; }
    // Every record's stage root, in list order (null where none registered).
    std::vector<::StageData*> GetStageDataList() const;

    // Called by a stage root at its creation: fills the record being loaded.
    void OnAwakeStageData(::StageData* stageData);

    // The record's scene while it is still loaded, else null.
    static sw::Scene* ResolveScene(const StageSceneInfo& info);
    // Order entries that name course scenes begin with "Stage"; the others are block-built
    // course ids.
    static bool IsStageSceneName(std::string_view entry) { return entry.rfind("Stage", 0) == 0; }

private:
    sw::Coroutine LoadStageRoutine(std::string sceneName);
    sw::Coroutine LoadAllStageRoutine();
    sw::Coroutine LoadMissingStageRoutine();
    sw::Coroutine UnloadAllStageRoutine();
    // False (with a warning) while a sequence runs; else marks one as running.
    bool BeginSequence(const char* what);
    void EndSequence();
    const StageSceneInfo* FindRecord(const std::string& sceneName) const;

    std::string m_CurrentSceneName;
    StageSceneInfo m_CurrentSceneInfo;
    StageSceneInfo m_BlankSceneInfo;
    bool m_isDone = false;
    bool m_isRunning = false;
};
