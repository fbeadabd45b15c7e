/*
 * Keeps a copy of the text and writes that copy to whichever labels are set.
 */
#include "ui/UITextElement.h"

#include "engine/ui/Text.h"

SW_REGISTER_COMPONENT(UITextElement)

void UITextElement::SetText(std::string_view value) {
    _Text.assign(value);
    if (sw::Text* label = Label.Get()) label->SetText(_Text);
    if (sw::Text* label = LabelTMP.Get()) label->SetText(_Text);
}
