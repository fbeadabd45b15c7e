#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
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
        .Field("scaleFactor", &Canvas::constantScaleFactor_)
        .Field("sortingOrder", &Canvas::sortingOrder_);
}

void Canvas::SetMatchWidthOrHeight(float m) {
    matchWidthOrHeight_ = std::clamp(m, 0.0f, 1.0f);
}

bool Canvas::isRootCanvas() const {
    const GameObject* go = gameObject();
    if (!go) return true;
    for (const GameObject* o = go->parentObject(); o; o = o->parentObject())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

const Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    if (!gameObject()) return root;
    for (const GameObject* o = gameObject()->parentObject(); o; o = o->parentObject())
        if (const Canvas* c = o->GetComponent<Canvas>()) root = c;
    return root;
}

Canvas* Canvas::rootCanvas() {
    return const_cast<Canvas*>(static_cast<const Canvas*>(this)->rootCanvas());
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    if (root != this) return root->scaleFactor();
    if (scaleMode_ == CanvasScaleMode::ConstantPixelSize)
        return constantScaleFactor_ > 0.0f ? constantScaleFactor_ : 1.0f;
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    const glm::vec2 ref = referenceResolution_;
    if (w <= 0.0f || h <= 0.0f || !(ref.x > 0.0f) || !(ref.y > 0.0f)) return 1.0f;
    const float match = std::clamp(matchWidthOrHeight_, 0.0f, 1.0f);
    const float logWidth = std::log2(w / ref.x);
    const float logHeight = std::log2(h / ref.y);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

glm::vec2 Canvas::size() const {
    return glm::vec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())) /
           scaleFactor();
}

Rect Canvas::rect() const {
    const glm::vec2 s = size();
    return {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
}

glm::mat4 Canvas::canvasToScreenMatrix() const {
    const float s = scaleFactor();
    const glm::vec3 centre(static_cast<float>(Screen::width()) * 0.5f,
                           static_cast<float>(Screen::height()) * 0.5f, 0.0f);
    return glm::scale(glm::translate(glm::mat4(1.0f), centre), glm::vec3(s, s, 1.0f));
}

namespace {

void CollectFrom(const GameObject* go, CanvasGroup::State inherited,
                 std::vector<Canvas::DrawItem>& out) {
    if (!go->activeInHierarchy()) return;
    const CanvasGroup::State state = CanvasGroup::Apply(go, inherited);
    for (const auto& c : go->components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (g && g->isActiveAndEnabled())
            out.push_back({g, state.alpha, state.interactable, state.blocksRaycasts});
    }
    for (const auto& child : go->children()) CollectFrom(child.get(), state, out);
}

void LayoutFrom(const GameObject* go) {
    if (!go->activeInHierarchy()) return;
    if (const auto* rt = go->GetComponent<RectTransform>()) rt->ForceUpdate();
    for (const auto& child : go->children()) LayoutFrom(child.get());
}

}  // namespace

void Canvas::CollectDrawList(std::vector<DrawItem>& out) const {
    const GameObject* go = gameObject();
    if (!go || !go->activeInHierarchy()) return;
    CollectFrom(go, CanvasGroup::EffectiveState(go->parentObject()), out);
}

void Canvas::UpdateLayout() const {
    if (const GameObject* go = gameObject()) LayoutFrom(go);
}

void Canvas::OnEnable() {
    EventSystem::Current().RegisterCanvas(this);
}

void Canvas::OnDisable() {
    if (auto* es = Engine::Current().FindService<EventSystem>()) es->UnregisterCanvas(this);
}

}  // namespace sw
