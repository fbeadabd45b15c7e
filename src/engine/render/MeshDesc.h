#pragma once

#include <array>
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "engine/content/Reflection.h"
#include "engine/render/Mesh.h"

namespace sw {

enum class MeshShape {
    Box,
    RoundedBox,
    Sphere,
    Cylinder,
    Disc,
    Capsule,
    Plane,
    Torus,
    Ring,
    Ruffle
};

// A generated mesh as content files describe it, e.g.
// {"shape":"roundedBox","size":[1,0.2,1],"radius":0.05}. Fields a shape does not use are
// ignored; counts of 0 take the shape's default.
struct MeshDesc {
    MeshShape shape = MeshShape::Box;
    glm::vec3 size{1.0f};       // box, roundedBox; plane uses x and z
    float radius = 0.5f;        // corner (roundedBox), outer (ring), centre to tube (torus)
    float innerRadius = 0.25f;  // ring
    float tubeRadius = 0.2f;    // torus
    float height = 1.0f;        // cylinder, capsule (total), ruffle (thickness)
    int segments = 0;           // around Y; roundedBox: per rounded quarter; plane: per side
    int rings = 0;           // sphere and capsule latitude; torus: around the tube; ruffle: radial
    bool caps = true;        // cylinder
    int waves = 6;           // ruffle: rises of the rim around
    float amplitude = 0.1f;  // ruffle: how far the rim rises and falls

    static void Reflect(Fields<MeshDesc>& f) {
        f.Field("shape", &MeshDesc::shape)
            .Field("size", &MeshDesc::size)
            .Field("radius", &MeshDesc::radius)
            .Field("innerRadius", &MeshDesc::innerRadius)
            .Field("tubeRadius", &MeshDesc::tubeRadius)
            .Field("height", &MeshDesc::height)
            .Field("segments", &MeshDesc::segments)
            .Field("rings", &MeshDesc::rings)
            .Field("caps", &MeshDesc::caps)
            .Field("waves", &MeshDesc::waves)
            .Field("amplitude", &MeshDesc::amplitude);
    }

    // Defaults resolved and unused fields reset, so equal shapes compare equal.
    MeshDesc Normalized() const;
    // The normalized fields' bits, which equal shapes share (the cache key): built per mesh
    // reference a scene reads, so cheaper than text.
    using KeyBits = std::array<uint32_t, 13>;
    KeyBits Key() const;
    // The normalized fields as text, for messages.
    std::string Describe() const;
    // False with the reason for values no shape can be built from.
    bool Validate(std::string& why) const;
    Mesh Build() const;

    bool operator==(const MeshDesc&) const = default;
};

// An object, or the name of a meshes/<Name>.json asset holding one.
template <>
struct JsonReader<MeshDesc> {
    static void Read(MeshDesc& out, const Json& j, ReadContext& ctx);
};

}  // namespace sw

SW_ENUM_NAMES(sw::MeshShape, {"box", sw::MeshShape::Box}, {"roundedBox", sw::MeshShape::RoundedBox},
              {"sphere", sw::MeshShape::Sphere}, {"cylinder", sw::MeshShape::Cylinder},
              {"disc", sw::MeshShape::Disc}, {"capsule", sw::MeshShape::Capsule},
              {"plane", sw::MeshShape::Plane}, {"torus", sw::MeshShape::Torus},
              {"ring", sw::MeshShape::Ring}, {"ruffle", sw::MeshShape::Ruffle})
