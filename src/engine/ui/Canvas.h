#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Rect.h"

namespace sw {

class Graphic;
class GameObject;

enum class RenderMode { ScreenSpaceOverlay };
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// The root of a UI tree drawn over the game view. Its rectangle covers the whole screen
// (the size Platform::Device() reports);
// with ScaleWithScreenSize one canvas unit is a pixel of the reference resolution, blended
// between matching the screen width (0) and height (1) in log space. Canvases with a higher
// sortingOrder are drawn (and hit) on top; inside one canvas later siblings are on top.
// A canvas below another canvas is part of that canvas.
class Canvas : public Component {
    SW_COMPONENT(Canvas)
public:
    static constexpr glm::vec2 kDefaultReferenceResolution{1080.0f, 1920.0f};

    RenderMode renderMode() const { return renderMode_; }
    CanvasScaleMode uiScaleMode() const { return scaleMode_; }
    void SetUiScaleMode(CanvasScaleMode mode) { scaleMode_ = mode; }
    glm::vec2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(glm::vec2 r) { referenceResolution_ = r; }
    float matchWidthOrHeight() const { return matchWidthOrHeight_; }
    void SetMatchWidthOrHeight(float m);
    // Pixels per canvas unit with ConstantPixelSize.
    float constantScaleFactor() const { return constantScaleFactor_; }
    void SetConstantScaleFactor(float s) { constantScaleFactor_ = s; }
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // Pixels per canvas unit for the device's screen size (a nested canvas uses its root's).
    float scaleFactor() const;
    // Canvas units: the screen size divided by the scale factor.
    glm::vec2 size() const;
    // The canvas rectangle around its centre, in canvas units.
    Rect rect() const;
    glm::mat4 canvasToScreenMatrix() const;

    bool isRootCanvas() const;
    Canvas* rootCanvas();
    const Canvas* rootCanvas() const;

    // One graphic in draw order, with what the canvas groups above it decide and where it
    // is: its rectangle, in the space localToScreen maps to screen pixels.
    struct DrawItem {
        Graphic* graphic;
        float alpha;
        bool interactable;
        bool blocksRaycasts;
        glm::mat4 localToScreen;
        Rect rect;
    };
    // Appends the active, enabled graphics of this canvas's tree, back to front, laying the
    // tree out on the way.
    void CollectDrawList(std::vector<DrawItem>& out) const;

    // Writes every UI element's layout into its Transform.
    void UpdateLayout() const;
    // The same, but only when `inputsChanged` or this canvas's rectangle differs from the one
    // it was last laid out in (see RectTransform::LayoutVersion).
    void UpdateLayoutIfChanged(bool inputsChanged) const;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Fields<Canvas>& f);

private:
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    CanvasScaleMode scaleMode_ = CanvasScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution_ = kDefaultReferenceResolution;
    float matchWidthOrHeight_ = 0.0f;
    float constantScaleFactor_ = 1.0f;
    int sortingOrder_ = 0;
    mutable Rect laidOutRect_;
};

}  // namespace sw

SW_ENUM_NAMES(sw::RenderMode, {"ScreenSpaceOverlay", sw::RenderMode::ScreenSpaceOverlay})
SW_ENUM_NAMES(sw::CanvasScaleMode, {"ConstantPixelSize", sw::CanvasScaleMode::ConstantPixelSize},
              {"ScaleWithScreenSize", sw::CanvasScaleMode::ScaleWithScreenSize})
