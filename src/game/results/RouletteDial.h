#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace sw {
class Image;
}

// Our UI has no custom shaders, so the dial's material contract is drawn here: every frame
// the band wedges take their widths from the dial material's "_RangeCenter" and
// "_RangeSemiCenter", and the highlight its strength from "_AddColorAlpha". Each wedge is a
// radially filled image about the needle's pivot, centred on the needle's rest direction.
class RouletteDial : public sw::Component {
    SW_COMPONENT(RouletteDial)
public:
    // The image whose material carries the contract (its own copy once the roulette made it).
    sw::Ref<sw::Image> Body;
    sw::Ref<sw::Image> CenterBand;
    sw::Ref<sw::Image> SemiCenterBand;
    sw::Ref<sw::Image> EdgeBand;
    sw::Ref<sw::Image> Highlight;
    // The needle's angle at the edge of the swing, in degrees.
    float SwingAngle = 25.0f;
    // The highlight's alpha at "_AddColorAlpha" = 1.
    float HighlightAlpha = 1.0f;

    static void Reflect(sw::Fields<RouletteDial>& f);

    // Lays the wedges out from the material now (the roulette's changes show the same frame).
    void Apply();

    void LateUpdate() override { Apply(); }
};
