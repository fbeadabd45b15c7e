#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace sw {

class PaintTargetRegistry;

// One paint hit, in the target's local space.
struct PaintMark {
    glm::vec3 localPosition{0.0f};
    Color color;
    float radius = 0.0f;
    int paintType = 0;
};

// Paintable surface on a renderer's object: collects paint hits and reports each one.
// How marks are drawn (splats, textures) is the drawing backend's business; game code only
// relies on the per-hit event. Marks are capped (oldest dropped) so a long run cannot grow
// them without bound.
class PaintTarget : public Component {
    SW_COMPONENT(PaintTarget)
public:
    using PaintHandler = std::function<void(int paintType)>;

    // Callbacks raised once per hit with the hit's paint type. Handlers may add or remove
    // handlers while being called; removal takes effect at once.
    class PaintEvent {
    public:
        uint64_t Add(PaintHandler handler);
        void Remove(uint64_t token);
        size_t size() const;

    private:
        friend class PaintTarget;
        void Invoke(int paintType);
        struct Entry {
            uint64_t token;
            PaintHandler fn;
        };
        std::vector<Entry> entries_;
        uint64_t next_ = 1;
        int depth_ = 0;
    };

    PaintEvent OnPaint;
    int maxMarks = 128;

    ~PaintTarget() override;

    // Records a hit at a world point (radius in world units) and raises OnPaint. Ignored
    // (false) while the target is not active and enabled.
    bool Paint(const glm::vec3& worldPoint, const Color& color, float radius, int paintType);
    // Removes this target's marks.
    void ClearPaint();
    // Removes the marks of every target of the current engine.
    static void ClearAll();

    // Oldest first.
    const std::vector<PaintMark>& marks() const { return marks_; }
    // Hits since the last clear (dropped marks included).
    int64_t paintCount() const { return paintCount_; }

    void OnDestroy() override;

    static void Reflect(Fields<PaintTarget>& f) { f.Field("maxMarks", &PaintTarget::maxMarks); }

private:
    friend class PaintTargetRegistry;
    void Unregister();

    std::vector<PaintMark> marks_;
    int64_t paintCount_ = 0;
    PaintTargetRegistry* registry_ = nullptr;
    int32_t registryIndex_ = -1;
};

}  // namespace sw
