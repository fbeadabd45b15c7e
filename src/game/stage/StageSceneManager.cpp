/*
 * Loads course scenes additively, one after another, in coroutines that share a single running
 * flag, and switches which course is visible. Each load first appends a record to StageSceneList;
 * the scene's root then registers into that last record through OnAwakeStageData, and the scene
 * pointer follows when the load is done. ChangeScene hides the root of the course shown so far and
 * activates that of the next, falling back to the blank scene's record. Only the LoadAllStage
 * sequence sets that record, so it has to finish before block-built courses can be shown.
 */
#include "game/stage/StageSceneManager.h"

#include <memory>

#include "data/DebugOptions.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/stage/StageOrderSetting.h"

SW_REGISTER_COMPONENT(StageSceneManager)

namespace {

// The newest loaded scene of that name, so a scene listed twice gets each copy.
sw::Scene* FindNewestScene(const std::string& name) {
    sw::SceneManager& scenes = sw::Scenes();
    for (int i = scenes.sceneCount() - 1; i >= 0; --i)
        if (sw::Scene* s = scenes.GetSceneAt(i); s->name() == name) return s;
    return nullptr;
}

}  // namespace

sw::Scene* StageSceneManager::ResolveScene(const StageSceneInfo& info) {
    if (!info.Scene) return nullptr;
    // Only compared, never followed, until it is known to be loaded.
    sw::SceneManager& scenes = sw::Scenes();
    for (int i = 0; i < scenes.sceneCount(); ++i)
        if (scenes.GetSceneAt(i) == info.Scene) return info.Scene;
    return nullptr;
}

// A refused request is dropped, not queued. The flag goes up before the caller reaches
// StartCoroutine, so a second request in the same frame is already turned away.
bool StageSceneManager::BeginSequence(const char* what) {
    if (m_isRunning) {
        sw::Log::Warning(std::string("StageSceneManager: ") + what +
                         " ignored, a stage sequence is still running");
        return false;
    }
    m_isRunning = true;
    return true;
}

// IsDone also becomes true after an unload: it tells that the last sequence ended, not that stages
// are loaded.
void StageSceneManager::EndSequence() {
    m_isRunning = false;
    m_isDone = true;
}

void StageSceneManager::LoadAllStage() {
    if (BeginSequence("LoadAllStage")) StartCoroutine(LoadAllStageRoutine());
}

void StageSceneManager::LoadMissingStage() {
    if (BeginSequence("LoadMissingStage")) StartCoroutine(LoadMissingStageRoutine());
}

void StageSceneManager::UnloadAllStage() {
    if (BeginSequence("UnloadAllStage")) StartCoroutine(UnloadAllStageRoutine());
}

// The name is taken by value so that it lives in the coroutine frame and stays valid across the
// waits.
sw::Coroutine StageSceneManager::LoadStageRoutine(std::string sceneName) {
    // The record must exist before the load starts, because the root registers during the load and
    // is refused without an open record.
    StageSceneList.push_back(StageSceneInfo{sceneName, nullptr, {}});
    // An index, not a reference: the list is public and may reallocate while this routine is
    // suspended.
    const size_t index = StageSceneList.size() - 1;
    std::shared_ptr<sw::AsyncOperation> op =
        sw::Scenes().LoadSceneAsync(sceneName, sw::LoadSceneMode::Additive);
    // Still one scene after the other, so the root that registers is this record's.
    sw::Scenes().CompleteWithinFrameBudget(*op, FrameLoadBudget);
    while (!op->isDone()) co_await sw::WaitForNextFrame();
    // The list may have changed during the wait, so the record is touched only if its index still
    // holds the same name.
    if (index >= StageSceneList.size() || StageSceneList[index].SceneName != sceneName) co_return;
    if (!op->error().empty()) {
        // The engine logged why; without a record the name falls back to the blank scene.
        sw::Log::Warning("StageSceneManager: " + sceneName +
                         " could not be loaded and is played as a block-built course");
        StageSceneList.erase(StageSceneList.begin() + static_cast<std::ptrdiff_t>(index));
        co_return;
    }
    // Setting the scene also closes the record: OnAwakeStageData accepts no root for it
    // afterwards.
    StageSceneList[index].Scene = FindNewestScene(sceneName);
}

sw::Coroutine StageSceneManager::LoadAllStageRoutine() {
    m_isDone = false;
    // Only the records go here; unloading scenes is the work of UnloadAllStageRoutine.
    StageSceneList.clear();
    // A copy: the settings cache may be dropped while the sequence runs.
    const std::vector<std::string> order = StageOrderSetting::GetCurrentStageOrder().Order;
    // A name listed twice is loaded twice and gets two records, unlike in LoadMissingStageRoutine.
    for (const std::string& entry : order) {
        if (!StageSceneManager::IsStageSceneName(entry)) continue;
        // Made outside the co_await operand: g++ 12 destroys temporaries there twice.
        sw::Coroutine load = LoadStageRoutine(entry);
        co_await load;
    }
    sw::Coroutine loadBlank = LoadStageRoutine(BlankSceneName);
    co_await loadBlank;
    // A failed load erases its own record, which leaves another stage or nothing at the end of the
    // list. The name check keeps that stage from being taken for the blank scene.
    const bool blankLoaded =
        !StageSceneList.empty() && StageSceneList.back().SceneName == BlankSceneName;
    m_BlankSceneInfo = blankLoaded ? StageSceneList.back() : StageSceneInfo{};
    EndSequence();
}

sw::Coroutine StageSceneManager::LoadMissingStageRoutine() {
    m_isDone = false;
    const std::vector<std::string> order = StageOrderSetting::GetCurrentStageOrder().Order;
    for (const std::string& entry : order) {
        // A record is added as soon as a load starts, so an order of Stage_A, Stage_A with no
        // records yet loads the scene once: the second entry already finds the first one's record.
        // Existing records and the blank scene's copy are left as they are.
        if (!StageSceneManager::IsStageSceneName(entry) || IsLoadedStage(entry)) continue;
        sw::Coroutine load = LoadStageRoutine(entry);
        co_await load;
    }
    EndSequence();
}

sw::Coroutine StageSceneManager::UnloadAllStageRoutine() {
    m_isDone = false;
    for (size_t i = 0; i < StageSceneList.size(); ++i) {
        // Records whose scene is no longer loaded, or never finished loading, have nothing to
        // unload.
        if (!ResolveScene(StageSceneList[i])) continue;
        std::shared_ptr<sw::AsyncOperation> op =
            sw::Scenes().UnloadSceneAsync(StageSceneList[i].SceneName);
        while (!op->isDone()) co_await sw::WaitForNextFrame();
    }
    // The copies in m_BlankSceneInfo and m_CurrentSceneInfo are kept, so their scene pointers may
    // be used only through ResolveScene.
    StageSceneList.clear();
    EndSequence();
}

bool StageSceneManager::IsLoadedStage(const std::string& sceneName) const {
    return FindRecord(sceneName) != nullptr;
}

// The first match wins when a name has several records. The pointer leads into StageSceneList and
// is invalid once the list grows or is cleared.
const StageSceneManager::StageSceneInfo* StageSceneManager::FindRecord(
    const std::string& sceneName) const {
    for (const StageSceneInfo& info : StageSceneList)
        if (info.SceneName == sceneName) return &info;
    return nullptr;
}

void StageSceneManager::ChangeScene(const std::string& stageName) {
    // A block-built course has no record of its own, so the root to hide is the blank scene's.
    // Hiding comes before showing because both can be the same root, as when one block course
    // follows another; the other way round it would end up inactive.
    const StageSceneInfo* shown = FindRecord(m_CurrentSceneName);
    if (!shown) shown = &m_BlankSceneInfo;
    if (::StageData* previous = shown->StageData.Get()) previous->gameObject()->SetActive(false);

    const StageSceneInfo* found = FindRecord(stageName);
    const StageSceneInfo next = found ? *found : m_BlankSceneInfo;
    if (sw::Scene* scene = ResolveScene(next)) sw::Scenes().SetActiveScene(scene);
    // The builder receives the requested name, not the scene's: an id without a record selects the
    // blank scene, and its root builds that id.
    if (::StageData* stage = next.StageData.Get()) {
        stage->gameObject()->SetActive(true);
        if (stage->IsBlockBuild) stage->CreateStageBlock(stageName);
    }
    m_CurrentSceneInfo = next;
    // The requested name is kept even when the blank scene stands in, so the next call again finds
    // no record and hides the blank root.
    m_CurrentSceneName = stageName;
}

void StageSceneManager::ChangeScene(int stage) {
    ChangeScene(StageOrderSetting::GetStageName(StageOrderSetting::GetCurrentStageOrder(), stage,
                                                DebugOptions::Current().StageRandomBuild));
}

std::vector<::StageData*> StageSceneManager::GetStageDataList() const {
    std::vector<::StageData*> out;
    out.reserve(StageSceneList.size());
    for (const StageSceneInfo& info : StageSceneList) out.push_back(info.StageData.Get());
    return out;
}

void StageSceneManager::OnAwakeStageData(::StageData* stageData) {
    // Only the record being loaded takes a root: the one of the root's own scene whose load
    // has not completed yet (scenes load one after the other, so it is the last one).
    const sw::Scene* scene = stageData->gameObject()->scene();
    if (StageSceneList.empty() || !scene || StageSceneList.back().SceneName != scene->name() ||
        StageSceneList.back().Scene || StageSceneList.back().StageData) {
        sw::Log::Warning(
            "StageSceneManager: a stage root registered outside a stage scene load and is not "
            "recorded");
        return;
    }
    // A filled StageData makes the check above refuse a second root from the same scene.
    StageSceneList.back().StageData.Reset(stageData);
}
