/*
 * Turns a canvas's settings and the device's screen size into a scale and a centred rectangle,
 * then walks the object tree from there. Visit handles an object already placed and calls Walk for
 * its children; Walk places each one and calls Visit again. Without an output list the walk only
 * writes layout; with one it also multiplies matrices, combines group states and appends graphics.
 * Both walks start only at an active root canvas, so a nested canvas is covered by its root's
 * walk.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace sw {

SW_REGISTER_COMPONENT(Canvas)

void Canvas::Reflect(Fields<Canvas>& f) {
    f.Field("renderMode", &Canvas::renderMode_)
        .Field("uiScaleMode", &Canvas::scaleMode_)
        .Field("referenceResolution", &Canvas::referenceResolution_)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight_)
        .Field("constantScaleFactor", &Canvas::constantScaleFactor_)
        .Field("sortingOrder", &Canvas::sortingOrder_);
}

void Canvas::SetMatchWidthOrHeight(float m) {
    matchWidthOrHeight_ = std::clamp(m, 0.0f, 1.0f);
}

bool Canvas::isRootCanvas() const {
    const GameObject* go = gameObject();
    if (!go) return true;
    // The search starts at the parent, so a canvas on this same object doesn't count. No enabled
    // check is made: a disabled outer canvas still makes this one nested.
    for (const GameObject* o = go->parentObject(); o; o = o->parentObject())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

const Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    if (!gameObject()) return root;
    // Going on after a match lets the topmost canvas win when several are nested.
    for (const GameObject* o = gameObject()->parentObject(); o; o = o->parentObject())
        if (const Canvas* c = o->GetComponent<Canvas>()) root = c;
    return root;
}

Canvas* Canvas::rootCanvas() {
    return const_cast<Canvas*>(static_cast<const Canvas*>(this)->rootCanvas());
}

namespace {
glm::vec2 ScreenSize() {
    const IDevice& device = Platform::Device();
    return {static_cast<float>(device.ScreenWidth()), static_cast<float>(device.ScreenHeight())};
}
}  // namespace

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    // Nested canvases ignore their own scale settings. The recursion is one level deep, since the
    // root is its own rootCanvas().
    if (root != this) return root->scaleFactor();
    if (scaleMode_ == CanvasScaleMode::ConstantPixelSize)
        return constantScaleFactor_ > 0.0f ? constantScaleFactor_ : 1.0f;
    const glm::vec2 screen = ScreenSize();
    const float w = screen.x, h = screen.y;
    const glm::vec2 ref = referenceResolution_;
    // Keeps the divisions and logarithms below on positive numbers; the negated comparisons also
    // catch a NaN reference size.
    if (w <= 0.0f || h <= 0.0f || !(ref.x > 0.0f) || !(ref.y > 0.0f)) return 1.0f;
    const float match = std::clamp(matchWidthOrHeight_, 0.0f, 1.0f);
    const float logWidth = std::log2(w / ref.x);
    const float logHeight = std::log2(h / ref.y);
    // Blending logarithms makes opposite ratios cancel out. With a 1080x1920 reference, a 2160x960
    // screen and match 0.5, the logs are 1 and -1, giving a scale of 1; averaging the ratios 2 and
    // 0.5 would give 1.25.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

glm::vec2 Canvas::size() const {
    return ScreenSize() / scaleFactor();
}

Rect Canvas::rect() const {
    const glm::vec2 s = size();
    return {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
}

glm::mat4 Canvas::canvasToScreenMatrix() const {
    const float s = scaleFactor();
    const glm::vec3 centre(ScreenSize() * 0.5f, 0.0f);
    // Scales first, then moves the origin to mid-screen: at scale 2 on a 1080-pixel-wide screen, x
    // = 10 lands on 560.
    return glm::scale(glm::translate(glm::mat4(1.0f), centre), glm::vec3(s, s, 1.0f));
}

namespace {

void Visit(const GameObject* go, const glm::mat4& toScreen, const Rect& rect,
           CanvasGroup::State inherited, std::vector<Canvas::DrawItem>* out);

// One walk down the tree: each object's layout is worked out once, from its parent's.
void Walk(const GameObject* go, const glm::mat4& parentToScreen, const Rect& parentRect,
          CanvasGroup::State inherited, std::vector<Canvas::DrawItem>* out) {
    if (!go->activeInHierarchy()) return;
    const RectTransform* rt = nullptr;
    for (const auto& c : go->components()) {
        const UiComponent* ui = UiComponent::Of(c.get());
        if (ui && (rt = ui->AsRectTransform())) break;
    }
    // Stays a default Rect when the object has no RectTransform, and its children are then laid
    // out in that, not in the grandparent's rectangle.
    Rect rect;
    if (rt) {
        rt->SyncInParent(parentRect);
        rect = rt->RectInParent(parentRect);
    }
    // Laying out needs only the rectangles; the matrices are for the draw list.
    if (!out) {
        Visit(go, parentToScreen, rect, inherited, nullptr);
        return;
    }
    const glm::mat4 toScreen = parentToScreen * RectTransform::LocalMatrix(*go->transform());
    Visit(go, toScreen, rect, inherited, out);
}

// Lays out the children of a placed object; with `out`, also lists its graphics.
void Visit(const GameObject* go, const glm::mat4& toScreen, const Rect& rect,
           CanvasGroup::State inherited, std::vector<Canvas::DrawItem>* out) {
    if (!out) {
        for (const auto& child : go->children()) Walk(child.get(), toScreen, rect, {}, nullptr);
        return;
    }
    // The state is passed by value, so a group affects this object's graphics and descendants but
    // not its siblings.
    const CanvasGroup::State state = CanvasGroup::Apply(go, inherited);
    for (const auto& c : go->components()) {
        UiComponent* ui = UiComponent::Of(c.get());
        Graphic* g = ui ? ui->AsGraphic() : nullptr;
        if (g && g->isActiveAndEnabled())
            out->push_back(
                {g, state.alpha, state.interactable, state.blocksRaycasts, toScreen, rect});
    }
    // Children follow their parent's graphics in the list, which puts them on top.
    for (const auto& child : go->children()) Walk(child.get(), toScreen, rect, state, out);
}

}  // namespace

void Canvas::CollectDrawList(std::vector<DrawItem>& out) const {
    const GameObject* go = gameObject();
    if (!go || !go->activeInHierarchy() || !isRootCanvas()) return;
    // Groups above the canvas count too; one on the canvas object itself is applied inside Visit.
    Visit(go, canvasToScreenMatrix(), rect(), CanvasGroup::EffectiveState(go->parentObject()),
          &out);
}

void Canvas::UpdateLayout() const {
    const GameObject* go = gameObject();
    if (!go || !go->activeInHierarchy() || !isRootCanvas()) return;
    laidOutRect_ = rect();
    Visit(go, glm::mat4(1.0f), laidOutRect_, {}, nullptr);
}

void Canvas::UpdateLayoutIfChanged(bool inputsChanged) const {
    // Comparing rectangles catches a changed screen size or scale setting that the caller's flag
    // may not cover.
    if (!inputsChanged && rect() == laidOutRect_) return;
    UpdateLayout();
}

void Canvas::OnEnable() {
    RectTransform::LayoutChanged();
    EventSystem::Current().RegisterCanvas(this);
}

void Canvas::OnDisable() {
    RectTransform::LayoutChanged();
    if (auto* es = Engine::Current().FindService<EventSystem>()) es->UnregisterCanvas(this);
}

}  // namespace sw
