/*
 * Keeps the set of loaded scenes and swaps them, either at once or through a queue of requests
 * worked off frame by frame. Both ways meet in Build, which creates the content first, then
 * unloads what a single load replaces, and activates the new roots last. ProcessPending opens a
 * frame and finishes at most one request; CompleteWithinFrameBudget may finish more until
 * EndFrame.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace sw {

SceneManager& Scenes() {
    return Engine::Current().scenes();
}

namespace {
constexpr const char* kUntitled = "Untitled";
constexpr const char* kPersistent = "DontDestroyOnLoad";
}  // namespace

// The persistent scene is held outside scenes_, which is why single loads, name lookups and
// indices do not touch it.
SceneManager::SceneManager() {
    persistent_ = std::make_unique<Scene>(kPersistent);
    persistent_->loaded_ = true;
    EnsureActive();
}

SceneManager::~SceneManager() = default;

// Queued requests are dropped without being marked done. No placeholder scene is created
// afterwards, so active_ stays null.
void SceneManager::UnloadAll() {
    pending_.clear();
    while (!scenes_.empty()) {
        scenes_.back()->DestroyAll();
        scenes_.pop_back();
    }
    active_ = nullptr;
    persistent_->DestroyAll();
}

bool SceneManager::LoadBuildList() {
    std::vector<std::string> names;
    std::string error;
    if (!Content::ReadBuildList(names, error)) {
        Content::ReportError(error);
        return false;
    }
    // Replaced only after a successful read; a failed one leaves the previous list in place.
    buildList_ = std::move(names);
    return true;
}

Scene* SceneManager::LoadFirstScene() {
    if (!LoadBuildList()) return nullptr;
    if (buildList_.empty()) {
        Content::ReportError(std::string(Content::kBuildListFile) + ": names no scene");
        return nullptr;
    }
    return LoadScene(buildList_.front());
}

int SceneManager::BuildIndexOf(const std::string& name) const {
    auto it = std::find(buildList_.begin(), buildList_.end(), name);
    return it == buildList_.end() ? -1 : static_cast<int>(it - buildList_.begin());
}

void SceneManager::EnsureActive() {
    if (active_) return;
    for (auto& s : scenes_) {
        if (s->loaded_) {
            active_ = s.get();
            return;
        }
    }
    // There is always a scene to put new objects in.
    scenes_.push_back(std::make_unique<Scene>(kUntitled));
    scenes_.back()->loaded_ = true;
    active_ = scenes_.back().get();
}

std::vector<Scene*> SceneManager::AllScenes() const {
    std::vector<Scene*> out;
    for (const auto& s : scenes_) out.push_back(s.get());
    out.push_back(persistent_.get());
    return out;
}

Scene* SceneManager::Build(const std::string& name, LoadSceneMode mode, std::string& error) {
    const int index = BuildIndexOf(name);
    // An empty build list turns the check off: a scene then loads by name alone and gets build
    // index -1.
    if (!buildList_.empty() && index < 0) {
        error = "Scene '" + name + "' couldn't be loaded because it is not in the build list (" +
                Content::kBuildListFile + ")";
        return nullptr;
    }
    auto scene = std::make_unique<Scene>(name, index);
    std::vector<std::unique_ptr<GameObject>> roots;
    // Content comes before any unloading, so a scene that fails to build leaves the current ones
    // loaded.
    if (!Content::BuildScene(name, roots, error)) return nullptr;

    if (mode == LoadSceneMode::Single) {
        // Unload erases from scenes_, so the loop runs over a copy of the pointers.
        std::vector<Scene*> old;
        for (auto& s : scenes_) old.push_back(s.get());
        for (Scene* s : old) Unload(s);
    }
    Scene* raw = scene.get();
    scenes_.push_back(std::move(scene));
    for (auto& r : roots) {
        r->SetSceneRecursive(raw);
        raw->roots_.push_back(std::move(r));
    }
    raw->loaded_ = true;
    // An additive load leaves a named active scene alone but takes over from the placeholder,
    // which is then unloaded if it has no objects.
    if (mode == LoadSceneMode::Single || !active_ || active_->name() == kUntitled) {
        Scene* previous = active_;
        active_ = raw;
        if (previous && previous->name() == kUntitled && previous->roots_.empty()) Unload(previous);
    }
    // Awake may move a root to the persistent scene or destroy one: walk a snapshot.
    std::vector<Ref<GameObject>> newRoots;
    newRoots.reserve(raw->roots_.size());
    for (const auto& r : raw->roots_) newRoots.emplace_back(r.get());
    for (const auto& r : newRoots)
        if (GameObject* root = r.Get()) root->RefreshActivation();
    return raw;
}

Scene* SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    std::string error;
    Scene* s = Build(name, mode, error);
    if (!s) {
        ++failedLoads_;
        Content::ReportError(error);
    }
    return s;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name,
                                                             LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    pending_.push_back({true, name, mode, Engine::Current().clock().frameCount, op});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    pending_.push_back(
        {false, name, LoadSceneMode::Additive, Engine::Current().clock().frameCount, op});
    return op;
}

void SceneManager::ProcessPending(int64_t frame) {
    inFrame_ = true;
    frameStart_ = std::chrono::steady_clock::now();
    // A request made in frame 10 waits while frame is 10 and completes at 11.
    if (pending_.empty() || pending_.front().requestFrame >= frame) return;
    CompleteFront();
}

void SceneManager::CompleteWithinFrameBudget(const AsyncOperation& op, double budgetSeconds) {
    const auto budget = std::chrono::duration<double>(budgetSeconds);
    // The clock is read before a request starts, so the last one may run past the budget. Request
    // frames are not checked here: a load asked for in this frame can finish in it.
    while (inFrame_ && !op.isDone() && !pending_.empty() &&
           std::chrono::steady_clock::now() - frameStart_ < budget)
        CompleteFront();
}

void SceneManager::CompleteFront() {
    // Taken off the queue first, because building a scene runs hooks that may queue further
    // requests.
    Pending p = std::move(pending_.front());
    pending_.pop_front();
    if (p.load) {
        std::string error;
        if (!Build(p.name, p.mode, error)) {
            ++failedLoads_;
            Content::ReportError(error);
            p.op->error_ = error;
        }
    } else {
        Scene* s = GetSceneByName(p.name);
        if (s) {
            UnloadScene(s);
        } else {
            p.op->error_ = "Scene '" + p.name + "' is not loaded";
            Log::Error(p.op->error_);
        }
    }
    // Set on failure too, so callers must read error() to tell the outcomes apart.
    p.op->done_ = true;
}

bool SceneManager::UnloadScene(Scene* scene) {
    if (!scene || scene == persistent_.get()) return false;
    Unload(scene);
    EnsureActive();
    return true;
}

// The erase frees the scene, so its objects go first, active_ is cleared before it, and the
// caller's pointer is dead afterwards.
void SceneManager::Unload(Scene* scene) {
    scene->DestroyAll();
    scene->loaded_ = false;
    if (active_ == scene) active_ = nullptr;
    std::erase_if(scenes_, [scene](const std::unique_ptr<Scene>& s) { return s.get() == scene; });
}

bool SceneManager::SetActiveScene(Scene* scene) {
    if (!scene || !scene->loaded_ || scene == persistent_.get()) return false;
    active_ = scene;
    return true;
}

// With two loaded scenes of the same name, the one loaded first is returned.
Scene* SceneManager::GetSceneByName(const std::string& name) const {
    for (const auto& s : scenes_)
        if (s->name() == name) return s.get();
    return nullptr;
}

Scene* SceneManager::GetSceneAt(int index) const {
    if (index < 0 || index >= static_cast<int>(scenes_.size())) return nullptr;
    return scenes_[static_cast<size_t>(index)].get();
}

}  // namespace sw
