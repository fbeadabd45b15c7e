#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"

// Holds the mysterious bonus's prize bread in front of the main camera, tilted so that its
// upper face shows, wherever the result left the camera.
class MysteriousBreadAnchor : public sw::Component {
    SW_COMPONENT(MysteriousBreadAnchor)
public:
    // World units in front of the camera, and above its line of sight.
    float Distance = 18.0f;
    float Height = 0.0f;
    // Degrees about the camera's right axis.
    float Tilt = 35.0f;

    static void Reflect(sw::Fields<MysteriousBreadAnchor>& f) {
        f.Field("Distance", &MysteriousBreadAnchor::Distance)
            .Field("Height", &MysteriousBreadAnchor::Height)
            .Field("Tilt", &MysteriousBreadAnchor::Tilt);
    }

    void LateUpdate() override;
};
