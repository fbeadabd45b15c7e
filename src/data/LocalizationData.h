#pragma once

#include <memory>

#include "data/LocalizationDataBase.h"
#include "data/LocalizationUIText.h"
#include "engine/content/Reflection.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/render/Sprite.h"

// An authored entry: inline in a table ({"language": "Japanese", "uiText": {"text": "設定"}}),
// a settings asset, or a row of a language table.
class LocalizationData : public LocalizationDataBase {
public:
    sw::SystemLanguage language = sw::SystemLanguage::English;
    LocalizationUIText uiText;
    std::shared_ptr<const sw::Sprite> uiImage;

    sw::SystemLanguage Language() const override { return language; }
    const LocalizationUIText& UIText() const override { return uiText; }
    const sw::Sprite* UIImage() const override { return uiImage.get(); }

    static void Reflect(sw::Fields<LocalizationData>& f) {
        f.Field("language", &LocalizationData::language)
            .Field("uiText", &LocalizationData::uiText)
            .Field("uiImage", &LocalizationData::uiImage);
    }
};

// An entry in a content file: an inline object, the name of a settings asset
// (settings/<Name>.json holding one entry), or null.
template <>
struct sw::JsonReader<std::shared_ptr<const LocalizationDataBase>> {
    static void Read(std::shared_ptr<const LocalizationDataBase>& out, const Json& j,
                     ReadContext& ctx);
};
