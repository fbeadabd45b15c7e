#pragma once

#include "data/Config.h"
#include "data/ConfigData.h"
#include "data/DefaultValueAttribute.h"
#include "data/ValueConversion.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

// One row of the production overlay's tuning list: a key's name and its current value.
class CheckRemoteConfigItem : public sw::Component {
    SW_COMPONENT(CheckRemoteConfigItem)
public:
    sw::Ref<sw::Text> key;
    sw::Ref<sw::Text> value;

    // T is the kind of the key's default: bools show as "True"/"False".
    template <typename T>
    void Init(Config config) {
        if (sw::Text* label = key.Get()) label->SetText(DefaultValueAttribute::KeyText(config));
        if (sw::Text* label = value.Get())
            label->SetText(
                ValueConversion::ToText(ValueConversion::Value(ConfigData::GetValue<T>(config))));
    }

    static void Reflect(sw::Fields<CheckRemoteConfigItem>& f) {
        f.Field("key", &CheckRemoteConfigItem::key).Field("value", &CheckRemoteConfigItem::value);
    }
};
