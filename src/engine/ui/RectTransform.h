#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/ui/UiComponent.h"

namespace sw {

class Canvas;

enum class RectAxis { Horizontal, Vertical };

// The layout rectangle of a UI element, placed relative to its parent's rectangle (or, on
// a root canvas object, the canvas itself). It sits next to the object's Transform and
// drives that Transform's local x and y: the pivot ends up at the anchor reference point
// plus anchoredPosition. Moving the Transform directly (a tween, say) is taken over as a
// new anchoredPosition the next time the layout is read. Rotation and scale are the
// Transform's own. Reparent UI with SetParent(parent, false): keeping the 3D world position
// means nothing on a canvas and would be taken over as an anchored position.
//
// Units are canvas units (the canvas scale factor maps them to pixels); screen positions
// are pixels with a bottom-left origin.
class RectTransform final : public UiComponent {
    SW_COMPONENT(RectTransform)
public:
    glm::vec2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(glm::vec2 v);
    glm::vec2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(glm::vec2 v);
    glm::vec2 pivot() const { return pivot_; }
    void SetPivot(glm::vec2 v);
    glm::vec2 anchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 v);
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(glm::vec2 v);
    // Edges relative to the anchors: lower-left and upper-right corner.
    glm::vec2 offsetMin() const;
    void SetOffsetMin(glm::vec2 v);
    glm::vec2 offsetMax() const;
    void SetOffsetMax(glm::vec2 v);
    // Makes the rectangle `size` long along an axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);

    // The rectangle in this element's own space (the pivot at the origin).
    Rect rect() const;

    // From this element's space to screen pixels.
    glm::mat4 localToScreenMatrix() const;
    // Bottom-left, top-left, top-right, bottom-right, in screen pixels.
    std::array<glm::vec2, 4> GetScreenCorners() const;
    // The screen-pixel bounds of the corners.
    Rect screenRect() const;
    bool ContainsScreenPoint(glm::vec2 screenPoint) const;
    // False when the element is squashed flat (zero scale) and no point maps into it.
    bool ScreenPointToLocal(glm::vec2 screenPoint, glm::vec2& local) const;

    // Writes the layout into the Transform now (the UI does it once per frame anyway).
    void ForceUpdate() const { Sync(); }

    // Layout of any UI object: a RectTransform, a root canvas, or a plain object (an empty
    // rectangle at its Transform's origin).
    static Rect RectOf(const GameObject* object);
    static glm::mat4 LocalToScreenOf(const GameObject* object);

    // The same against a known parent rectangle, for walks that go down the tree once.
    Rect RectInParent(const Rect& parentRect) const;
    void SyncInParent(const Rect& parentRect) const;
    // The Transform's own placement (position, rotation, scale) as a matrix.
    static glm::mat4 LocalMatrix(const Transform& t);
    // Whether a screen point falls in `rect`, given in the space `localToScreen` maps from.
    static bool RectContainsScreenPoint(const glm::mat4& localToScreen, const Rect& rect,
                                        glm::vec2 screenPoint);

    const RectTransform* AsRectTransform() const override { return this; }

    // The per-frame layout walk only repeats what the setters and the lazy reads already
    // did, unless a layout input changed since it last ran: this version (a setter, an
    // element enabled or disabled), the hierarchy, a canvas's rectangle, or an element's
    // Transform moved by someone else (AnyMovedSinceLayout).
    static uint64_t LayoutVersion() { return s_layoutVersion; }
    static void LayoutChanged() { ++s_layoutVersion; }
    static bool AnyMovedSinceLayout();

    RectTransform();
    ~RectTransform() override;
    RectTransform(const RectTransform&) = delete;
    RectTransform& operator=(const RectTransform&) = delete;
    void OnEnable() override { LayoutChanged(); }
    void OnDisable() override { LayoutChanged(); }

    static void Reflect(Fields<RectTransform>& f);

private:
    // The root canvas on this object, which dictates its rectangle; null otherwise.
    const Canvas* OwnCanvas() const;
    glm::vec2 AnchorReference(const Rect& parentRect) const;
    Rect ParentRect() const;
    void Sync() const;
    void Write() const;

    glm::vec2 anchorMin_{0.5f, 0.5f};
    glm::vec2 anchorMax_{0.5f, 0.5f};
    glm::vec2 pivot_{0.5f, 0.5f};
    mutable glm::vec2 anchoredPosition_{0.0f, 0.0f};
    glm::vec2 sizeDelta_{100.0f, 100.0f};
    // The local x/y last written to the Transform; anything else there was set by others.
    mutable glm::vec2 written_{0.0f, 0.0f};
    // This element's place in s_all.
    size_t allIndex_ = 0;

    static inline uint64_t s_layoutVersion = 0;
    // Every element, for the cheap check of AnyMovedSinceLayout.
    static inline std::vector<RectTransform*> s_all;
};

}  // namespace sw
