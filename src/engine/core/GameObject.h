#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace sw {

class Scene;

// A named object in a scene: owns its components (the Transform first) and its children.
class GameObject final : public Object {
public:
    // A new object at the root of the active scene, or under `parent` when given.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // A detached object, not in any scene; hooks run once it is attached.
    static std::unique_ptr<GameObject> CreateDetached(std::string name = "GameObject");

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return *tag_; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return *tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    GameObject* parentObject() const { return parent_; }

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c), HooksOf<T>());
        return raw;
    }
    // Adds an already constructed component (the content loader's path).
    Component* AttachComponent(std::unique_ptr<Component> component, ComponentHooks hooks);

    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    }
    // Depth first, in child order, starting with this object.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : children_)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents<T>(out);
        for (const auto& child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    // Takes a detached object as the last child; its hooks run if this object is active.
    GameObject* AddChild(std::unique_ptr<GameObject> child);

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }

    // Changes whenever an object gets or loses a parent anywhere: lets a module keep what it
    // learned from walking up the hierarchy until the hierarchy changes.
    static uint64_t HierarchyVersion() { return s_hierarchyVersion; }

private:
    static inline uint64_t s_hierarchyVersion = 0;

    friend class Transform;
    friend class Scene;
    friend class Engine;
    friend class SceneManager;
    friend void DestroyImmediate(GameObject*);
    friend void DestroyImmediate(Component*);
    friend void DontDestroyOnLoad(GameObject*);
    friend void Destroy(GameObject*);
    friend void Destroy(Component*);

    explicit GameObject(std::string name);

    // Moves ownership of `child` here (appended unless index >= 0).
    void AdoptChild(std::unique_ptr<GameObject> child, int index = -1);
    std::unique_ptr<GameObject> ReleaseFromOwner();
    void SetSceneRecursive(Scene* scene);
    // Recomputes activeInHierarchy for this subtree and runs the activation hooks.
    void RefreshActivation();
    bool ParentActive() const;
    void RunActivationHooks(bool active);
    void MarkDestroyed();
    static void MarkComponentDestroyRequested(Component* c);
    static void DestroyNow(GameObject* object);
    static void DestroyComponentNow(Component* component);
    static void RunDestroyHooks(GameObject* object);

    std::string name_;
    // Tags are few and objects many: each names one entry of a shared table.
    const std::string* tag_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    Transform* transform_ = nullptr;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
};

template <typename T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

// Destruction. Destroy acts at the end of the frame; DestroyImmediate at once.
void Destroy(GameObject* object);
void Destroy(Component* component);
void DestroyImmediate(GameObject* object);
void DestroyImmediate(Component* component);
// Moves a root object into the persistent scene that survives single scene loads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace sw
