#pragma once

#include <utility>

#include <glm/glm.hpp>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/reactive/Disposable.h"
#include "engine/reactive/Subject.h"
#include "game/runner/TouchInfo.h"

// Reads the first touch (or mouse button 0 with isEditor) once per frame and publishes its
// phase; the runner turns the phases into a drag.
class TouchEvent : public sw::Component {
    SW_COMPONENT(TouchEvent)
public:
    // Read the mouse instead of touches.
    bool isEditor = false;

    // Subscribes to the per-frame phases (one value every frame, None when nothing touches).
    template <typename F>
    sw::Disposable OnTouchInfo(F&& fn) {
        return touchInfoSubject.Subscribe(std::forward<F>(fn));
    }

    // Screen position of the mouse (isEditor) or of the first touch; (0, 0) without one.
    glm::vec2 GetTouchPos() const;

    void Update() override;

    static void Reflect(sw::Fields<TouchEvent>& f) { f.Field("isEditor", &TouchEvent::isEditor); }

private:
    TouchInfo ReadTouchInfo() const;

    sw::Subject<TouchInfo> touchInfoSubject;
};
