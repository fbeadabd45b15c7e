#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/platform/ScreenRect.h"
#include "engine/ui/RectTransform.h"

// Fits a rectangle to the part of the screen free of notches and rounded corners, once at
// creation (orientation changes are not followed).
class SafeAreaBound : public sw::Component {
    SW_COMPONENT(SafeAreaBound)
public:
    sw::Ref<sw::RectTransform> Target;

    // `area` in screen pixels, origin bottom-left; becomes Target's anchors.
    void ApplySafeArea(const sw::ScreenRect& area);

    void Awake() override;

    static void Reflect(sw::Fields<SafeAreaBound>& f) { f.Field("Target", &SafeAreaBound::Target); }
};
