/*
 * Keeps a renderer's material slots, gives it private copies on demand, and enters or leaves the
 * live renderer list as it is enabled and disabled. Shared materials stay untouched because
 * material(), materials() and SetAnimatedProperty go through MakeOwnCopy, which swaps the copy
 * into the slot. The copy flags and the animated names sit in Extras. An animation id is an index
 * into those names, so it must come from ResolveAnimatedProperty on the same renderer.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/RendererRegistry.h"

namespace sw {

Renderer::Extras& Renderer::extras() {
    if (!extras_) extras_ = std::make_unique<Extras>();
    return *extras_;
}

Renderer::~Renderer() {
    // The registry holds raw pointers, so a renderer still listed must leave before its memory
    // goes.
    if (registry_) registry_->Remove(this);
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    // The flags described the old slots; the new materials count as shared until copied.
    if (extras_) extras_->ownSlots.clear();
}

const std::shared_ptr<Material>& Renderer::sharedMaterial() const {
    static const std::shared_ptr<Material> none;
    return materials_.empty() ? none : materials_.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty())
        materials_.push_back(std::move(material));
    else
        materials_.front() = std::move(material);
    // The incoming material is shared again, so the next material() call makes a fresh copy.
    if (extras_ && !extras_->ownSlots.empty()) extras_->ownSlots.front() = false;
}

void Renderer::MakeOwnCopy(size_t slot) {
    std::shared_ptr<Material>& m = materials_[slot];
    if (!m) return;
    std::vector<bool>& own = extras().ownSlots;
    // Flags may be fewer than slots, for instance after a clear; added ones start as not owned.
    own.resize(materials_.size(), false);
    if (own[slot]) return;
    m = m->CreateInstance();
    own[slot] = true;
}

Material* Renderer::material() {
    if (materials_.empty()) return nullptr;
    MakeOwnCopy(0);
    return materials_.front().get();
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    for (size_t i = 0; i < materials_.size(); ++i) MakeOwnCopy(i);
    return materials_;
}

Bounds Renderer::bounds() const {
    const Transform* t = transform();
    return {t ? t->position() : glm::vec3(0.0f), glm::vec3(0.0f)};
}

int Renderer::ResolveAnimatedProperty(std::string_view name) {
    // A name resolved before keeps its id, even if no material has the property now.
    if (extras_)
        for (size_t i = 0; i < extras_->animated.size(); ++i)
            if (extras_->animated[i] == name) return static_cast<int>(i);
    const bool found = std::any_of(materials_.begin(), materials_.end(),
                                   [&](const auto& m) { return m && m->HasProperty(name); });
    if (!found) return -1;
    std::vector<std::string>& animated = extras().animated;
    animated.emplace_back(name);
    return static_cast<int>(animated.size() - 1);
}

glm::vec4 Renderer::AnimatedPropertyValue(int id) const {
    if (!extras_ || id < 0 || id >= static_cast<int>(extras_->animated.size()))
        return glm::vec4(0.0f);
    const std::string& name = extras_->animated[static_cast<size_t>(id)];
    // Looked up by name each time, since the materials may have changed since the id was given.
    for (const auto& m : materials_)
        if (m && m->HasProperty(name)) return m->GetValue(name);
    return glm::vec4(0.0f);
}

void Renderer::SetAnimatedProperty(int id, const glm::vec4& value) {
    if (!extras_ || id < 0 || id >= static_cast<int>(extras_->animated.size())) return;
    const std::string& name = extras_->animated[static_cast<size_t>(id)];
    for (size_t i = 0; i < materials_.size(); ++i) {
        if (!materials_[i] || !materials_[i]->HasProperty(name)) continue;
        // Must precede the write, which then lands in the copy now in the slot.
        MakeOwnCopy(i);
        materials_[i]->SetValue(name, value);
    }
}

void Renderer::OnEnable() {
    if (!registry_) Engine::Current().Service<RendererRegistry>().Add(this);
}

void Renderer::OnDisable() {
    if (registry_) registry_->Remove(this);
}

}  // namespace sw
