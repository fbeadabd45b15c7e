/*
 * Keeps shader values as a short list of named, typed properties and reads material references
 * from JSON. Setters go through Slot, which creates a property or changes its kind, while SetValue
 * only writes to one that exists. Getters go through Find and fall back to zero values. The JSON
 * readers turn names into shared materials through MaterialLibrary, so fields naming the same
 * asset get the same object until CreateInstance makes a separate copy.
 */
#include "engine/render/Material.h"

#include "engine/render/MaterialLibrary.h"

namespace sw {

Material::Material(std::string name, std::string shader)
    : name_(std::move(name)), shader_(std::move(shader)) {}

const Material::Property* Material::Find(std::string_view name) const {
    for (const Property& p : properties_)
        if (p.name == name) return &p;
    return nullptr;
}

// Finds or appends the property and gives it the requested kind. An existing one keeps its old
// value and texture until the caller overwrites them. The reference is valid only until the next
// append to properties_, so callers use it at once.
Material::Property& Material::Slot(std::string_view name, PropertyKind kind) {
    for (Property& p : properties_) {
        if (p.name == name) {
            p.kind = kind;
            return p;
        }
    }
    Property& p = properties_.emplace_back();
    p.name = std::string(name);
    p.kind = kind;
    return p;
}

// The kind is not checked: a float property holding 0.5 reads as the colour (0.5, 0, 0, 0).
Color Material::GetColor(std::string_view name) const {
    const Property* p = Find(name);
    if (!p) return Color::Clear();
    return {p->value.x, p->value.y, p->value.z, p->value.w};
}

void Material::SetColor(std::string_view name, const Color& value) {
    Slot(name, PropertyKind::Color).value = value.ToVec4();
}

float Material::GetFloat(std::string_view name) const {
    const Property* p = Find(name);
    return p ? p->value.x : 0.0f;
}

void Material::SetFloat(std::string_view name, float value) {
    Slot(name, PropertyKind::Float).value = glm::vec4(value, 0.0f, 0.0f, 0.0f);
}

glm::vec4 Material::GetVector(std::string_view name) const {
    const Property* p = Find(name);
    return p ? p->value : glm::vec4(0.0f);
}

void Material::SetVector(std::string_view name, const glm::vec4& value) {
    Slot(name, PropertyKind::Vector).value = value;
}

const std::string& Material::GetTexture(std::string_view name) const {
    // The result is a reference, so the fallback must be an object that outlives the call.
    static const std::string none;
    const Property* p = Find(name);
    return p && p->kind == PropertyKind::Texture ? p->texture : none;
}

void Material::SetTexture(std::string_view name, std::string spriteName) {
    Slot(name, PropertyKind::Texture).texture = std::move(spriteName);
}

glm::vec4 Material::GetValue(std::string_view name) const {
    const Property* p = Find(name);
    return p && p->kind != PropertyKind::Texture ? p->value : glm::vec4(0.0f);
}

bool Material::SetValue(std::string_view name, const glm::vec4& value) {
    for (Property& p : properties_) {
        if (p.name != name) continue;
        if (p.kind == PropertyKind::Texture) return false;
        // A float keeps only x, the same layout SetFloat writes, so stray y, z and w never reach a
        // later GetVector.
        p.value = p.kind == PropertyKind::Float ? glm::vec4(value.x, 0.0f, 0.0f, 0.0f) : value;
        return true;
    }
    return false;
}

std::shared_ptr<Material> Material::CreateInstance() const {
    // The copy constructor duplicates the property list, so later writes to the instance leave the
    // source alone.
    auto copy = std::make_shared<Material>(*this);
    copy->name_ = name_ + " (Instance)";
    copy->isInstance_ = true;
    return copy;
}

void JsonReader<std::shared_ptr<Material>>::Read(std::shared_ptr<Material>& out, const Json& j,
                                                 ReadContext& ctx) {
    if (j.is_null()) {
        out.reset();
        return;
    }
    if (!j.is_string()) detail::WrongKind(j, "a material name or null", ctx);
    const std::string name = j.get<std::string>();
    try {
        out = MaterialLibrary::Load(name);
    } catch (const ContentError& e) {
        // The asset's own error is wrapped in this context, so the message names both the field
        // being read and the cause inside the material.
        ctx.Fail("cannot load material \"" + name + "\": " + e.what());
    }
}

void JsonReader<std::vector<std::shared_ptr<Material>>>::Read(
    std::vector<std::shared_ptr<Material>>& out, const Json& j, ReadContext& ctx) {
    out.clear();
    if (j.is_null()) return;
    if (j.is_string()) {
        out.emplace_back();
        JsonReader<std::shared_ptr<Material>>::Read(out.back(), j, ctx);
        return;
    }
    if (!j.is_array()) detail::WrongKind(j, "an array of material names or one name", ctx);
    // Sized up front so each name keeps its array position; a null element stays as an empty
    // pointer in its slot.
    out.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        PathScope s(ctx, std::to_string(i));
        JsonReader<std::shared_ptr<Material>>::Read(out[i], j[i], ctx);
    }
}

}  // namespace sw
