/*
 * Builds, activates and tears down the tree of scene objects. Each attached object is owned by its
 * parent's child list or by its scene's root list, and moving it means taking the unique_ptr out
 * of one list and putting it in another. Activation flows down from a loaded scene through the
 * parents, and the component hooks run when an object's effective state changes. Destruction marks
 * the subtree, deactivates it, runs the destroy hooks while everything is still linked, and frees
 * the memory last.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/coroutine/CoroutineScheduler.h"

namespace sw {

namespace {
// Entries never move or go: objects keep pointers to them.
const std::string* InternTag(std::string tag) {
    // The set keeps element addresses across rehashing, and inserting a known tag returns the
    // existing entry, so equal tags share one pointer.
    static std::unordered_set<std::string> tags;
    return &*tags.insert(std::move(tag)).first;
}
}  // namespace

void GameObject::SetTag(std::string tag) {
    tag_ = InternTag(std::move(tag));
}

void GameObject::SetLayer(int layer) {
    // Children keep their own layer; the change is reported to this object's components, active or
    // not.
    if (layer == layer_) return;
    layer_ = layer;
    for (const auto& c : components_) c->OnLayerChanged();
}

GameObject::GameObject(std::string name) : name_(std::move(name)) {
    static const std::string* const untagged = InternTag("Untagged");
    tag_ = untagged;
    // The Transform is put in by hand at index 0. Presetting awoken_ makes the activation walk
    // skip its Awake, and the false hooks keep it out of the update lists.
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    t->gameObject_ = this;
    t->hooks_ = ComponentHooks{false, false};
    t->awoken_ = true;
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Children first, then components in reverse order of addition.
    children_.clear();
    while (!components_.empty()) components_.pop_back();
}

std::unique_ptr<GameObject> GameObject::CreateDetached(std::string name) {
    return std::unique_ptr<GameObject>(new GameObject(std::move(name)));
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    auto owned = CreateDetached(std::move(name));
    GameObject* raw = owned.get();
    if (parent) {
        parent->gameObject()->AddChild(std::move(owned));
    } else {
        Scene* scene = Engine::Current().scenes().GetActiveScene();
        scene->AddRoot(std::move(owned));
    }
    return raw;
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component, ComponentHooks hooks) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    raw->hooks_ = hooks;
    components_.push_back(std::move(component));
    // On an inactive object Awake waits for the first activation, in RunActivationHooks.
    if (activeInHierarchy_) {
        raw->awoken_ = true;
        raw->Awake();
        // Awake may have disabled the component or deactivated its object, so the state is read
        // again.
        if (raw->enabled_ && !raw->destroyed_ && activeInHierarchy_) raw->SetLive(true);
    }
    return raw;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    RefreshActivation();
}

bool GameObject::ParentActive() const {
    if (parent_) return parent_->activeInHierarchy_;
    // A detached object has neither parent nor scene and so counts as inactive, which holds its
    // hooks back until it is attached.
    return scene_ != nullptr && scene_->loaded_;
}

void GameObject::RefreshActivation() {
    const bool now = activeSelf_ && ParentActive();
    // SetActive(true) under an inactive parent ends here: activeSelf_ changes, but no hook runs.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    RunActivationHooks(now);
}

void GameObject::RunActivationHooks(bool active) {
    // Index loops: hooks may add components or children while we walk.
    if (active) {
        // A hook may deactivate this object; that nested call has then already done the switching
        // off, so the walk stops.
        for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
            Component* c = components_[i].get();
            if (c->destroyed_) continue;
            if (!c->awoken_) {
                c->awoken_ = true;
                c->Awake();
            }
            if (c->enabled_ && activeInHierarchy_ && !c->destroyed_) c->SetLive(true);
        }
    } else {
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (c->live_) c->SetLive(false);
            // Done for components that are not live too, since sequences end with the object's
            // activity.
            Engine::Current().coroutines().StopAllFor(c);
        }
    }
    for (size_t i = 0; i < children_.size(); ++i) {
        GameObject* child = children_[i].get();
        // Uses the current state instead of the argument, because a hook above may have flipped
        // it. A child switched off itself stays inactive, and its subtree is not walked.
        const bool childNow = child->activeSelf_ && activeInHierarchy_;
        if (childNow != child->activeInHierarchy_) {
            child->activeInHierarchy_ = childNow;
            child->RunActivationHooks(childNow);
        }
    }
}

void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& child : children_) child->SetSceneRecursive(scene);
}

// Activation is left to the caller. With 3 children, index 1 inserts before the second, while -1
// or 3 appends.
void GameObject::AdoptChild(std::unique_ptr<GameObject> child, int index) {
    GameObject* raw = child.get();
    raw->parent_ = this;
    ++s_hierarchyVersion;
    raw->SetSceneRecursive(scene_);
    if (index < 0 || index >= static_cast<int>(children_.size()))
        children_.push_back(std::move(child));
    else
        children_.insert(children_.begin() + index, std::move(child));
    raw->transform_->state_ &= static_cast<uint8_t>(~Transform::kPlacementStale);
    raw->transform_->Invalidate();
}

GameObject* GameObject::AddChild(std::unique_ptr<GameObject> child) {
    GameObject* raw = child.get();
    AdoptChild(std::move(child));
    // Refreshed after adoption because ParentActive reads parent_, so Awake already sees the new
    // parent and scene.
    raw->RefreshActivation();
    return raw;
}

// Needs a parent or a scene, and leaves scene_ as it was for the caller to update.
std::unique_ptr<GameObject> GameObject::ReleaseFromOwner() {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(list.begin(), list.end(), [this](const std::unique_ptr<GameObject>& o) {
        return o.get() == this;
    });
    // Moved out first, as erasing a filled entry would delete the object.
    std::unique_ptr<GameObject> owned = std::move(*it);
    list.erase(it);
    parent_ = nullptr;
    ++s_hierarchyVersion;
    return owned;
}

void GameObject::MarkComponentDestroyRequested(Component* c) {
    c->destroyRequested_ = true;
}

// Marking the whole subtree makes a later Destroy on a child or its component return early instead
// of queueing it again.
void GameObject::MarkDestroyed() {
    destroyRequested_ = true;
    for (auto& c : components_) c->destroyRequested_ = true;
    for (auto& child : children_) child->MarkDestroyed();
}

void GameObject::RunDestroyHooks(GameObject* object) {
    for (size_t i = 0; i < object->components_.size(); ++i) {
        Component* c = object->components_[i].get();
        if (c->destroyed_) continue;
        // Set before the hooks, so a DestroyImmediate on this component from inside them returns
        // at once.
        c->destroyed_ = true;
        c->destroyRequested_ = true;
        Engine::Current().OnComponentDestroyed(c);
        // A component that was never awake gets no OnDestroy, but its lifetime callbacks still
        // run. The Transform is excluded by name because its awoken_ is preset.
        if (c->awoken_ && c != object->transform_) c->OnDestroy();
        c->RunLifetimeCallbacks();
    }
    for (size_t i = 0; i < object->children_.size(); ++i)
        RunDestroyHooks(object->children_[i].get());
}

void GameObject::DestroyNow(GameObject* object) {
    object->MarkDestroyed();
    // Deactivating first gives live components their OnDisable before OnDestroy; activeSelf_ is
    // not touched.
    if (object->activeInHierarchy_) {
        object->activeInHierarchy_ = false;
        object->RunActivationHooks(false);
    }
    RunDestroyHooks(object);
    // A detached object belongs to whoever holds its unique_ptr, so it gets the hooks but is not
    // freed here.
    if (object->parent_ || object->scene_) {
        std::unique_ptr<GameObject> owned = object->ReleaseFromOwner();
        owned.reset();
    }
}

void GameObject::DestroyComponentNow(Component* c) {
    if (c->destroyed_) return;
    GameObject* owner = c->gameObject_;
    if (c->live_) c->SetLive(false);
    Engine::Current().coroutines().StopAllFor(c);
    c->destroyed_ = true;
    c->destroyRequested_ = true;
    Engine::Current().OnComponentDestroyed(c);
    if (c->awoken_) c->OnDestroy();
    c->RunLifetimeCallbacks();
    auto& list = owner->components_;
    // Searched only after the hooks, which may have added or removed components and shifted
    // positions. The erase frees c.
    auto it = std::find_if(list.begin(), list.end(),
                           [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

void DestroyImmediate(GameObject* object) {
    if (!object) return;
    GameObject::DestroyNow(object);
}

void DestroyImmediate(Component* component) {
    if (!component) return;
    // Refused because the object keeps a raw transform_ pointer for its whole life.
    if (dynamic_cast<Transform*>(component)) {
        Log::Error("Destroying a Transform is not allowed; destroy its GameObject instead");
        return;
    }
    GameObject::DestroyComponentNow(component);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    if (object->parent_) {
        Log::Warning("DontDestroyOnLoad only works for root GameObjects");
        return;
    }
    Scene* persistent = Engine::Current().scenes().PersistentScene();
    if (object->scene_ == persistent || !object->scene_) return;
    std::unique_ptr<GameObject> owned = object->ReleaseFromOwner();
    // The subtree keeps its activation state, and no hooks run for the move.
    owned->SetSceneRecursive(persistent);
    persistent->roots_.push_back(std::move(owned));
}

void Destroy(GameObject* object) {
    if (!object || object->IsDestroyRequested()) return;
    object->MarkDestroyed();
    // Until the flush the object stays active: it can still update this frame, and GetComponent
    // still finds its components, as that checks destroyed_ and not the request.
    Engine::Current().QueueDestroy(object, true);
}

void Destroy(Component* component) {
    if (!component || component->IsDestroyRequested()) return;
    if (dynamic_cast<Transform*>(component)) {
        Log::Error("Destroying a Transform is not allowed; destroy its GameObject instead");
        return;
    }
    GameObject::MarkComponentDestroyRequested(component);
    Engine::Current().QueueDestroy(component, false);
}

}  // namespace sw
