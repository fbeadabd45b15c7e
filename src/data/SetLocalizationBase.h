#pragma once

#include <glm/glm.hpp>

#include "data/LocalizationBase.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// Applies the entry of the device's language to a label: the same text on up to three
// stacked layers (main, outline, cast shadow, the shadow shifted right and down by
// castShadowDistance) and an optional picture. Labels follow the device's language, not the
// stored choice.
class SetLocalizationBase : public sw::Component {
public:
    // The table; unset: the one on this object.
    sw::Ref<LocalizationBase> localization;
    sw::Ref<sw::Text> mainText;
    sw::Ref<sw::Text> outlineText;
    sw::Ref<sw::Text> castShadowText;
    float castShadowDistance = 0.0f;
    sw::Ref<sw::Image> image;
    // The main label's insets at creation.
    glm::vec2 initOffsetMin{0.0f};
    glm::vec2 initOffsetMax{0.0f};
    glm::vec2 offsetCastShadow{0.0f};
    // After an entry was applied: labels that fill in parts of their text (a product name)
    // do it again here.
    sw::Event<> onLocalized;

    void Awake() override;
    void Start() override;
    virtual void ResetPos();
    virtual void SetOffsets(glm::vec2 min, glm::vec2 max);
    virtual void SetLocalize(sw::SystemLanguage language);

    // The language labels follow: the device's.
    static sw::SystemLanguage DeviceLanguage();

protected:
    SetLocalizationBase() = default;
};
