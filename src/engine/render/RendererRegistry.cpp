/*
 * Adds and removes renderers in constant time by storing each one's list position in the renderer
 * itself.
 */
#include "engine/render/RendererRegistry.h"

#include "engine/render/Renderer.h"

namespace sw {

RendererRegistry::~RendererRegistry() {
    // Renderers can outlive the registry, so their back pointers are cleared to keep ~Renderer
    // from calling into it.
    for (Renderer* r : live_) {
        r->registry_ = nullptr;
        r->registryIndex_ = -1;
    }
}

void RendererRegistry::Add(Renderer* r) {
    r->registry_ = this;
    r->registryIndex_ = static_cast<int32_t>(live_.size());
    live_.push_back(r);
}

void RendererRegistry::Remove(Renderer* r) {
    const int32_t i = r->registryIndex_;
    if (r->registry_ != this || i < 0 || i >= static_cast<int32_t>(live_.size())) return;
    Renderer* last = live_.back();
    live_[static_cast<size_t>(i)] = last;
    last->registryIndex_ = i;
    live_.pop_back();
    r->registry_ = nullptr;
    r->registryIndex_ = -1;
}

}  // namespace sw
