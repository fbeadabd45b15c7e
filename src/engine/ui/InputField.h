#pragma once

#include <string>
#include <string_view>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace sw {

// A one-line text entry. A click focuses it; while focused it takes the typed text of each
// frame ('\b' deletes the last character, '\n' ends editing). onValueChanged reports every
// change of the text, onEndEdit the text when editing ends (Return, a press elsewhere,
// disabling the field). characterLimit counts characters (not bytes); 0 means no limit.
// The text is shown on `textComponent`, and `placeholder` is shown while it is empty.
class InputField : public Selectable {
    SW_COMPONENT(InputField)
public:
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Cut to the character limit; invalid UTF-8 and control characters are dropped.
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);
    int characterLimit() const { return characterLimit_; }
    // Negative limits count as none; the current text is cut to a new limit.
    void SetCharacterLimit(int limit);

    Text* textComponent() const { return textComponent_.Get(); }
    void SetTextComponent(Text* t);
    Graphic* placeholder() const { return placeholder_.Get(); }
    void SetPlaceholder(Graphic* g);

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    // Applies one frame of typed text while focused.
    void ProcessTextInput(std::string_view typed);

    void OnPointerClick(const PointerEventData& data) override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Fields<InputField>& f);

private:
    void Assign(std::string_view text, bool notify);
    void Show();

    std::string text_;
    int characterLimit_ = 0;
    Ref<Text> textComponent_;
    Ref<Graphic> placeholder_;
    bool focused_ = false;
};

}  // namespace sw
