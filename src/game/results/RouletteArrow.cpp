/*
 * Turns the needle's pivot about z by _rotateAngleMax times the given position: with 25 degrees,
 * -0.5 gives -12.5. Init overrides the reflected maximum, and a missing pivot is ignored.
 */
#include "game/results/RouletteArrow.h"

#include <glm/glm.hpp>

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

void RouletteArrow::Reflect(sw::Fields<RouletteArrow>& f) {
    f.Field("_arrowCenter", &RouletteArrow::_arrowCenter)
        .Field("_rotateAngleMax", &RouletteArrow::_rotateAngleMax);
}

void RouletteArrow::SetArrowRotate(float c) {
    sw::RectTransform* pivot = _arrowCenter.Get();
    if (!pivot) return;
    pivot->transform()->SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, _rotateAngleMax * c));
}

SW_REGISTER_COMPONENT(RouletteArrow)
