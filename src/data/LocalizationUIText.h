#pragma once

#include <memory>
#include <string>

#include "engine/content/Reflection.h"
#include "engine/render/Material.h"

// The text part of one language's entry: the words and, optionally, the font and the looks of
// the three stacked text layers. A label has no material of its own here: a layer's material
// gives the label its main colour ("_Color").
class LocalizationUIText {
public:
    std::string text;
    // A font asset name; empty: keep the label's font.
    std::string font;
    std::shared_ptr<sw::Material> mainMaterial;
    std::shared_ptr<sw::Material> outlineMaterial;
    std::shared_ptr<sw::Material> castShadowMaterial;

    virtual ~LocalizationUIText() = default;
    LocalizationUIText() = default;
    LocalizationUIText(const LocalizationUIText&) = default;
    LocalizationUIText& operator=(const LocalizationUIText&) = default;

    virtual const std::string& Text() const { return text; }
    virtual const std::string& Font() const { return font; }
    virtual const sw::Material* MainMaterial() const { return mainMaterial.get(); }
    virtual const sw::Material* OutlineMaterial() const { return outlineMaterial.get(); }
    virtual const sw::Material* CastShadowMaterial() const { return castShadowMaterial.get(); }

    static void Reflect(sw::Fields<LocalizationUIText>& f) {
        f.Field("text", &LocalizationUIText::text)
            .Field("font", &LocalizationUIText::font)
            .Field("mainMaterial", &LocalizationUIText::mainMaterial)
            .Field("outlineMaterial", &LocalizationUIText::outlineMaterial)
            .Field("castShadowMaterial", &LocalizationUIText::castShadowMaterial);
    }
};
