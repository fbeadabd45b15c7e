#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace sw {

// A loaded scene: owns its root objects.
class Scene {
public:
    explicit Scene(std::string name, int buildIndex = -1)
        : name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }
    std::vector<GameObject*> GetRootGameObjects() const;
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

    // Takes a detached object as a new root; its hooks run if the scene is loaded.
    GameObject* AddRoot(std::unique_ptr<GameObject> object);
    // Destroys every root at once.
    void DestroyAll();

private:
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;
    friend void DontDestroyOnLoad(GameObject*);

    std::string name_;
    int buildIndex_;
    bool loaded_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace sw
