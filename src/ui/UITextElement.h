#pragma once

#include <string>
#include <string_view>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace sw {
class Text;
}

// One text written to a plain label, a rich label, or both, whichever are set.
class UITextElement : public sw::Component {
    SW_COMPONENT(UITextElement)
public:
    // Shown without markup.
    sw::Ref<sw::Text> Label;
    // Shown with markup.
    sw::Ref<sw::Text> LabelTMP;

    const std::string& Text() const { return _Text; }
    void SetText(std::string_view value);

    static void Reflect(sw::Fields<UITextElement>& f) {
        f.Field("Label", &UITextElement::Label).Field("LabelTMP", &UITextElement::LabelTMP);
    }

private:
    std::string _Text;
};
