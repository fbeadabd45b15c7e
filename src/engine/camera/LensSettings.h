#pragma once

#include "engine/content/Reflection.h"

namespace sw {

// What a virtual camera asks of the real camera's lens.
struct LensSettings {
    static constexpr int kDefaultScreenWidth = 540;
    static constexpr int kDefaultScreenHeight = 960;

    float FieldOfView = 60.0f;  // vertical, degrees
    float NearClipPlane = 0.3f;
    float FarClipPlane = 1000.0f;
    float OrthographicSize = 5.0f;  // half the view height, world units
    // Width over height of the output camera; refreshed by the brain every frame, not authored.
    float Aspect = static_cast<float>(kDefaultScreenWidth) / kDefaultScreenHeight;

    static void Reflect(Fields<LensSettings>& f) {
        f.Field("FieldOfView", &LensSettings::FieldOfView)
            .Field("NearClipPlane", &LensSettings::NearClipPlane)
            .Field("FarClipPlane", &LensSettings::FarClipPlane)
            .Field("OrthographicSize", &LensSettings::OrthographicSize);
    }

    static LensSettings Lerp(const LensSettings& a, const LensSettings& b, float t) {
        LensSettings r = b;
        r.FieldOfView = a.FieldOfView + (b.FieldOfView - a.FieldOfView) * t;
        r.NearClipPlane = a.NearClipPlane + (b.NearClipPlane - a.NearClipPlane) * t;
        r.FarClipPlane = a.FarClipPlane + (b.FarClipPlane - a.FarClipPlane) * t;
        r.OrthographicSize = a.OrthographicSize + (b.OrthographicSize - a.OrthographicSize) * t;
        return r;
    }
};

}  // namespace sw
