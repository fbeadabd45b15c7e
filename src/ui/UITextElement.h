#pragma once

#include <string>
#include <string_view>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

// One text written to a plain label, a rich label, or both, whichever are set.
class UITextElement : public sw::Component {
    SW_COMPONENT(UITextElement)
public:
    // A plain label and a rich-text label; either may be unset.
    sw::Ref<sw::Text> Label;
    sw::Ref<sw::Text> LabelTMP;

    const std::string& Text() const { return _Text; }
    void SetText(std::string_view value);

    static void Reflect(sw::Fields<UITextElement>& f) {
        f.Field("Label", &UITextElement::Label).Field("LabelTMP", &UITextElement::LabelTMP);
    }

private:
    std::string _Text;
};
