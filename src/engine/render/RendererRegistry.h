#pragma once

#include <vector>

#include "engine/core/Engine.h"

namespace sw {

class Renderer;

// The engine's live renderers (active and enabled), kept up to date as they switch on and
// off, so the backend walks one flat list each frame without searching or allocating.
// Order is not meaningful: removal swaps the last entry into the gap.
class RendererRegistry : public EngineService {
public:
    RendererRegistry() = default;
    ~RendererRegistry() override;

    // Valid until a renderer is next enabled or disabled.
    const std::vector<Renderer*>& renderers() const { return live_; }
    size_t count() const { return live_.size(); }

private:
    friend class Renderer;
    void Add(Renderer* r);
    void Remove(Renderer* r);

    std::vector<Renderer*> live_;
};

}  // namespace sw
