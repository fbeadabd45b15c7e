/*
 * Draws the dial from three values on the body's material, read again on each Apply: two band
 * widths and the highlight strength. SetWedge turns a half angle into a fill amount and a rotation
 * that centres the wedge. Running in LateUpdate lets it pick up what the controller wrote in the
 * same frame's Update.
 */
#include "game/results/RouletteDial.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "game/results/RouletteController.h"

namespace {

constexpr float kFullTurn = 360.0f;

// A wedge of `halfAngle` degrees to either side of straight down from the image's centre.
void SetWedge(sw::Image* image, float halfAngle) {
    if (!image) return;
    // At most 180 degrees a side, which is a full circle. A half angle of 9 fills 18 / 360 = 0.05
    // of the image and turns it by 9 degrees.
    const float half = std::clamp(halfAngle, 0.0f, kFullTurn * 0.5f);
    // Filled clockwise from the bottom, then turned back by half the wedge.
    image->SetFillAmount(2.0f * half / kFullTurn);
    image->transform()->SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, half));
}

}  // namespace

void RouletteDial::Reflect(sw::Fields<RouletteDial>& f) {
    f.Field("Body", &RouletteDial::Body)
        .Field("CenterBand", &RouletteDial::CenterBand)
        .Field("SemiCenterBand", &RouletteDial::SemiCenterBand)
        .Field("EdgeBand", &RouletteDial::EdgeBand)
        .Field("Highlight", &RouletteDial::Highlight)
        .Field("SwingAngle", &RouletteDial::SwingAngle)
        .Field("HighlightAlpha", &RouletteDial::HighlightAlpha);
}

void RouletteDial::Apply() {
    const sw::Image* body = Body.Get();
    const sw::Material* mat = body ? body->sharedMaterial().get() : nullptr;
    // Without a material the wedges keep their last layout.
    if (!mat) return;
    const float center = mat->GetFloat(RouletteController::_matNameCenterRange);
    const float semiCenter = mat->GetFloat(RouletteController::_matNameSemiCenterRange);
    // The wedges are nested, not side by side: widths 0.3 and 0.4 with a 25 degree swing give half
    // angles of 7.5, 17.5 and 25. The narrower ones have to be drawn on top to stay visible.
    SetWedge(CenterBand.Get(), center * SwingAngle);
    SetWedge(SemiCenterBand.Get(), (center + semiCenter) * SwingAngle);
    SetWedge(EdgeBand.Get(), SwingAngle);
    if (sw::Image* highlight = Highlight.Get()) {
        SetWedge(highlight, SwingAngle);
        highlight->SetAlpha(
            std::clamp(mat->GetFloat(RouletteController::_matNameAddColorAlpha), 0.0f, 1.0f) *
            HighlightAlpha);
    }
}

SW_REGISTER_COMPONENT(RouletteDial)
