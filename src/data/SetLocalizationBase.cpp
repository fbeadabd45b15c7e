/*
 * Puts the text, font, colours and picture of one language's entry onto a stacked label. Awake
 * finds the table and records the main label's insets and the shadow's shift; Start then calls
 * SetLocalize with the device's language. SetLocalize can run again later, because it lays the
 * layers out from the recorded values before applying the entry.
 */
#include "data/SetLocalizationBase.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

sw::RectTransform* RectOf(const sw::Text* label) {
    return label ? label->GetComponent<sw::RectTransform>() : nullptr;
}

// Text, font and look of one layer; what the entry leaves out stays as authored.
void ApplyLayer(sw::Text* label, const LocalizationUIText& uiText, const sw::Material* material) {
    if (!label) return;
    label->SetText(uiText.Text());
    if (!uiText.Font().empty()) label->SetFont(uiText.Font());
    if (material) label->SetColor(material->color());
}

}  // namespace

sw::SystemLanguage SetLocalizationBase::DeviceLanguage() {
    return sw::Platform::Device().Language();
}

// Has to run before SetLocalize, which would otherwise lay the layers out with zero insets.
// Without a main label the insets do stay zero.
void SetLocalizationBase::Awake() {
    if (!localization) localization.Reset(GetComponent<LocalizationBase>());
    if (const sw::RectTransform* rect = RectOf(mainText.Get())) {
        initOffsetMin = rect->offsetMin();
        initOffsetMax = rect->offsetMax();
    }
    // A distance of 4 gives (4, -4). Adding the same vector to both inset corners moves the shadow
    // without resizing it.
    offsetCastShadow = {castShadowDistance, -castShadowDistance};
}

void SetLocalizationBase::Start() {
    SetLocalize(DeviceLanguage());
}

void SetLocalizationBase::ResetPos() {
    for (sw::Text* label : {mainText.Get(), outlineText.Get(), castShadowText.Get()})
        if (label) label->transform()->SetLocalPosition(glm::vec3(0.0f));
}

// All three layers get the same insets, so they lie exactly on top of each other. Positions are
// reset first so that the insets are the last thing written.
void SetLocalizationBase::SetOffsets(glm::vec2 min, glm::vec2 max) {
    ResetPos();
    for (sw::Text* label : {mainText.Get(), outlineText.Get(), castShadowText.Get()}) {
        if (sw::RectTransform* rect = RectOf(label)) {
            rect->SetOffsetMin(min);
            rect->SetOffsetMax(max);
        }
    }
}

// Without a table or an entry for the language the label stays as it is and onLocalized is not
// raised.
void SetLocalizationBase::SetLocalize(sw::SystemLanguage language) {
    const LocalizationBase* table = localization.Get();
    const LocalizationDataBase* entry = table ? table->GetLocalizationData(language) : nullptr;
    if (!entry) return;
    // From the creation values each time, so the shadow's shift never adds up.
    SetOffsets(initOffsetMin, initOffsetMax);
    const LocalizationUIText& uiText = entry->UIText();
    ApplyLayer(mainText.Get(), uiText, uiText.MainMaterial());
    ApplyLayer(outlineText.Get(), uiText, uiText.OutlineMaterial());
    ApplyLayer(castShadowText.Get(), uiText, uiText.CastShadowMaterial());
    // Must follow SetOffsets, which has just put the shadow on the main label's insets.
    if (sw::RectTransform* rect = RectOf(castShadowText.Get())) {
        rect->SetOffsetMin(rect->offsetMin() + offsetCastShadow);
        rect->SetOffsetMax(rect->offsetMax() + offsetCastShadow);
    }
    if (sw::Image* picture = image.Get())
        if (const sw::Sprite* sprite = entry->UIImage()) picture->SetSprite(sprite->name());
    onLocalized.Invoke();
}
