#include "engine/core/Scene.h"

namespace sw {

Scene::~Scene() {
    roots_.clear();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (const auto& r : roots_) out.push_back(r.get());
    return out;
}

GameObject* Scene::AddRoot(std::unique_ptr<GameObject> object) {
    GameObject* raw = object.get();
    raw->parent_ = nullptr;
    raw->SetSceneRecursive(this);
    roots_.push_back(std::move(object));
    raw->RefreshActivation();
    return raw;
}

void Scene::DestroyAll() {
    // Back to front so each destruction leaves the earlier indices valid.
    while (!roots_.empty()) DestroyImmediate(roots_.back().get());
}

}  // namespace sw
