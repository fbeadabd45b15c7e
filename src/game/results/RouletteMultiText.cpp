/*
 * Forwards text to the label, if there is one. The controller reads the band and side stored here
 * to choose the number and the angle of Rect.
 */
#include "game/results/RouletteMultiText.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

void RouletteMultiText::Reflect(sw::Fields<RouletteMultiText>& f) {
    f.Field("_hitRangeType", &RouletteMultiText::_hitRangeType)
        .Field("_setPlace", &RouletteMultiText::_setPlace)
        .Field("_text", &RouletteMultiText::_text)
        .Field("Rect", &RouletteMultiText::Rect);
}

void RouletteMultiText::SetText(std::string_view s) {
    if (sw::Text* label = _text.Get()) label->SetText(s);
}

SW_REGISTER_COMPONENT(RouletteMultiText)
