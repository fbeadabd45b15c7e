#pragma once

#include <vector>

#include "engine/core/Engine.h"

namespace sw {

class PaintTarget;

// The engine's paint targets that hold paint, so clearing all paint touches only those.
class PaintTargetRegistry : public EngineService {
public:
    PaintTargetRegistry() = default;
    ~PaintTargetRegistry() override;

    void ClearAll();
    size_t paintedCount() const { return painted_.size(); }
    // The targets that hold marks (for drawing them).
    const std::vector<PaintTarget*>& painted() const { return painted_; }

private:
    friend class PaintTarget;
    void Add(PaintTarget* t);
    void Remove(PaintTarget* t);

    std::vector<PaintTarget*> painted_;
};

}  // namespace sw
