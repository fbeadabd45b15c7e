#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/RendererRegistry.h"

namespace sw {

Renderer::~Renderer() {
    if (registry_) registry_->Remove(this);
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    ownSlots_.clear();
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
    if (!ownSlots_.empty()) ownSlots_.front() = false;
}

void Renderer::MakeOwnCopy(size_t slot) {
    std::shared_ptr<Material>& m = materials_[slot];
    ownSlots_.resize(materials_.size(), false);
    if (!m || ownSlots_[slot]) return;
    m = m->CreateInstance();
    ownSlots_[slot] = true;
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

void Renderer::OnEnable() {
    if (!registry_) Engine::Current().Service<RendererRegistry>().Add(this);
}

void Renderer::OnDisable() {
    if (registry_) registry_->Remove(this);
}

}  // namespace sw
