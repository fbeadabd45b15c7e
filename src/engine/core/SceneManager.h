#pragma once

#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace sw {

enum class LoadSceneMode { Single, Additive };

// Progress of an asynchronous scene load or unload.
class AsyncOperation {
public:
    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.0f : 0.0f; }
    // Empty on success; the reason when the scene could not be loaded.
    const std::string& error() const { return error_; }

private:
    friend class SceneManager;
    bool done_ = false;
    std::string error_;
};

// The scenes of one engine: the build list, the loaded scenes, the active one, and the
// persistent scene that survives single loads.
class SceneManager {
public:
    SceneManager();
    ~SceneManager();

    void SetBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }
    const std::vector<std::string>& buildList() const { return buildList_; }
    // Reads the build list asset ("BuildList"), a JSON array of scene names.
    bool LoadBuildList();
    int BuildIndexOf(const std::string& name) const;
    // The game's start: reads the build list and loads its first scene; nullptr (and a content
    // error naming the build list or the scene) when either fails.
    Scene* LoadFirstScene();
    // Scene loads that failed (content errors), counted over the manager's life.
    int failedLoads() const { return failedLoads_; }

    // Builds the scene at once; nullptr (and a logged error) when it cannot be loaded.
    Scene* LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // Loads on a later frame; requests complete one after the other, one per frame.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    // Completes the pending requests up to and including `op` now, in request order, while
    // less than `budgetSeconds` of real time has passed since this frame began: a frame with
    // time to spare need not leave them to the following frames. Outside a frame (between
    // Engine::Step calls) it does nothing.
    void CompleteWithinFrameBudget(const AsyncOperation& op, double budgetSeconds);
    bool UnloadScene(Scene* scene);

    Scene* GetActiveScene() const { return active_; }
    bool SetActiveScene(Scene* scene);
    Scene* GetSceneByName(const std::string& name) const;
    int sceneCount() const { return static_cast<int>(scenes_.size()); }
    Scene* GetSceneAt(int index) const;
    Scene* PersistentScene() const { return persistent_.get(); }

    // First active component of a type over all loaded scenes (persistent included).
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Scene* s : AllScenes())
            for (const auto& root : s->roots())
                if (T* t = root->template GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Scene* s : AllScenes())
            for (const auto& root : s->roots())
                root->template GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }

    // Called by the engine at the start of each frame.
    void ProcessPending(int64_t frame);
    // Called by the engine when the frame's work is over.
    void EndFrame() { inFrame_ = false; }
    // Destroys every scene (engine shutdown).
    void UnloadAll();

private:
    std::vector<Scene*> AllScenes() const;
    Scene* Build(const std::string& name, LoadSceneMode mode, std::string& error);
    void Unload(Scene* scene);
    void EnsureActive();
    void CompleteFront();

    struct Pending {
        bool load;
        std::string name;
        LoadSceneMode mode;
        int64_t requestFrame;
        std::shared_ptr<AsyncOperation> op;
    };

    std::vector<std::string> buildList_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    std::deque<Pending> pending_;
    int failedLoads_ = 0;
    bool inFrame_ = false;
    std::chrono::steady_clock::time_point frameStart_;
};

SceneManager& Scenes();

}  // namespace sw
