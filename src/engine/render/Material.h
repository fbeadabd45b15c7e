#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/content/Reflection.h"
#include "engine/core/Color.h"

namespace sw {

enum class BlendMode { Opaque, Transparent, Additive };

// How the renderer shades a surface: lit (highlight from "_Glossiness" and "_Metallic"),
// flat colour, animated water or magma, soft-lit (no shadow, no highlight), tiles with
// bright edges, or warning stripes.
enum class SurfaceLook { Lit, Unlit, Water, Magma, Soft, Tiles, Stripes };

// A shader name, a look, plus the named values its shader reads ("_Color", "_ADDColor",
// "_RangeCenter", ...). A material has a property when its asset declares it or code set
// it; the game checks HasProperty before writing optional ones. Lookups take the name as
// a view and walk a short list, so per-frame writes allocate nothing once a property exists.
class Material {
public:
    enum class PropertyKind { Color, Float, Vector, Texture };
    struct Property {
        std::string name;
        PropertyKind kind = PropertyKind::Float;
        glm::vec4 value{0.0f};  // colour rgba, float in x, or vector
        std::string texture;    // a sprite name
    };

    static constexpr const char* kColor = "_Color";
    static constexpr const char* kMainTexture = "_MainTex";

    Material() = default;
    Material(std::string name, std::string shader);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& shader() const { return shader_; }
    void SetShader(std::string shader) { shader_ = std::move(shader); }

    BlendMode blend = BlendMode::Opaque;
    bool doubleSided = false;
    SurfaceLook look = SurfaceLook::Lit;

    bool HasProperty(std::string_view name) const { return Find(name) != nullptr; }
    // A missing property reads as zero (clear colour, 0, zero vector, no texture).
    Color GetColor(std::string_view name) const;
    void SetColor(std::string_view name, const Color& value);
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    glm::vec4 GetVector(std::string_view name) const;
    void SetVector(std::string_view name, const glm::vec4& value);
    const std::string& GetTexture(std::string_view name) const;
    void SetTexture(std::string_view name, std::string spriteName);

    // An existing colour (rgba), float (x) or vector property as a vec4, keeping its kind;
    // SetValue is false (and changes nothing) for a property the material lacks or a texture.
    glm::vec4 GetValue(std::string_view name) const;
    bool SetValue(std::string_view name, const glm::vec4& value);

    // The main colour ("_Color").
    Color color() const { return GetColor(kColor); }
    void SetColor(const Color& value) { SetColor(kColor, value); }

    const std::vector<Property>& properties() const { return properties_; }

    // Whether this is a renderer's own copy (see Renderer::material()).
    bool isInstance() const { return isInstance_; }
    // A copy named "<name> (Instance)".
    std::shared_ptr<Material> CreateInstance() const;

private:
    const Property* Find(std::string_view name) const;
    Property& Slot(std::string_view name, PropertyKind kind);

    std::string name_;
    std::string shader_ = "Standard";
    std::vector<Property> properties_;
    bool isInstance_ = false;
};

// Material fields in content files name a materials/<Name>.json asset (null for none).
template <>
struct JsonReader<std::shared_ptr<Material>> {
    static void Read(std::shared_ptr<Material>& out, const Json& j, ReadContext& ctx);
};

// A material list: an array of names, or one name.
template <>
struct JsonReader<std::vector<std::shared_ptr<Material>>> {
    static void Read(std::vector<std::shared_ptr<Material>>& out, const Json& j, ReadContext& ctx);
};

}  // namespace sw

SW_ENUM_NAMES(sw::BlendMode, {"opaque", sw::BlendMode::Opaque},
              {"transparent", sw::BlendMode::Transparent}, {"additive", sw::BlendMode::Additive})
SW_ENUM_NAMES(sw::SurfaceLook, {"lit", sw::SurfaceLook::Lit}, {"unlit", sw::SurfaceLook::Unlit},
              {"water", sw::SurfaceLook::Water}, {"magma", sw::SurfaceLook::Magma},
              {"soft", sw::SurfaceLook::Soft}, {"tiles", sw::SurfaceLook::Tiles},
              {"stripes", sw::SurfaceLook::Stripes})
