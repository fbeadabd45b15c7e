/*
 * Defines what a mesh description means: which fields each shape reads, what zero counts default
 * to, which values are valid and which generator call builds it. Key, Describe, Validate and Build
 * all begin with Normalized, so fields a shape ignores neither split cache entries nor fail
 * validation. Reading JSON turns a name or an object into a validated description; for mesh
 * pointers it goes on to MeshCache, which calls back into Key and, on a miss, Build.
 */
#include "engine/render/MeshDesc.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/content/Content.h"
#include "engine/render/MeshCache.h"
#include "engine/render/MeshGenerator.h"

namespace sw {

namespace {

// Counts used when a description leaves them at 0. Segments of 0 here mean the shape has no such
// setting, which Normalized and Validate rely on.
struct ShapeDefaults {
    int segments, rings;
};

ShapeDefaults DefaultsOf(MeshShape s) {
    switch (s) {
        case MeshShape::RoundedBox:
            return {4, 0};
        case MeshShape::Sphere:
            return {24, 12};
        case MeshShape::Cylinder:
        case MeshShape::Disc:
            return {24, 0};
        case MeshShape::Capsule:
            return {24, 6};
        case MeshShape::Plane:
            return {1, 0};
        case MeshShape::Torus:
            return {24, 12};
        case MeshShape::Ring:
            return {32, 0};
        case MeshShape::Ruffle:
            return {48, 4};
        case MeshShape::Box:
            break;
    }
    return {0, 0};
}

bool UsesSize(MeshShape s) {
    return s == MeshShape::Box || s == MeshShape::RoundedBox || s == MeshShape::Plane;
}
// A new shape counts as having a radius unless it is excluded here, while the other three tests
// list the shapes they accept.
bool UsesRadius(MeshShape s) {
    return s != MeshShape::Box && s != MeshShape::Plane;
}
bool UsesHeight(MeshShape s) {
    return s == MeshShape::Cylinder || s == MeshShape::Capsule || s == MeshShape::Ruffle;
}
bool UsesRings(MeshShape s) {
    return s == MeshShape::Sphere || s == MeshShape::Capsule || s == MeshShape::Torus ||
           s == MeshShape::Ruffle;
}

}  // namespace

// Resets ignored fields and fills in default counts, so descriptions that build the same mesh
// compare equal. A sphere with size 5, 5, 5 and segments 0 gets the default size and 24 segments,
// matching one that asks for 24 outright.
MeshDesc MeshDesc::Normalized() const {
    const MeshDesc unused;
    MeshDesc n = *this;
    const ShapeDefaults d = DefaultsOf(shape);
    if (!UsesSize(shape)) n.size = unused.size;
    // Build drops a plane's y, so its value must not make a second key.
    if (shape == MeshShape::Plane) n.size.y = 0.0f;
    if (!UsesRadius(shape)) n.radius = unused.radius;
    if (shape != MeshShape::Ring) n.innerRadius = unused.innerRadius;
    if (shape != MeshShape::Torus) n.tubeRadius = unused.tubeRadius;
    if (!UsesHeight(shape)) n.height = unused.height;
    if (shape != MeshShape::Cylinder) n.caps = unused.caps;
    if (shape != MeshShape::Ruffle) n.waves = unused.waves, n.amplitude = unused.amplitude;
    // A box gets 0; for the other shapes only 0 is replaced, so a negative count survives for
    // Validate to reject.
    n.segments = d.segments == 0 ? 0 : (segments == 0 ? d.segments : segments);
    n.rings = !UsesRings(shape) ? 0 : (rings == 0 ? d.rings : rings);
    return n;
}

// Copies the exact float bits, so sizes that differ in the last bit get separate meshes, and so do
// 0.0 and -0.0. Words 0 to 7 hold the floats, 8 to 12 the rest. A new field needs a word here, or
// descriptions that differ only in it would share a mesh.
MeshDesc::KeyBits MeshDesc::Key() const {
    const MeshDesc n = Normalized();
    const float floats[] = {n.size.x,      n.size.y,     n.size.z, n.radius,
                            n.innerRadius, n.tubeRadius, n.height, n.amplitude};
    KeyBits key{};
    static_assert(sizeof floats == 8 * sizeof(uint32_t));
    std::memcpy(key.data(), floats, sizeof floats);
    key[8] = static_cast<uint32_t>(n.shape);
    key[9] = static_cast<uint32_t>(n.segments);
    key[10] = static_cast<uint32_t>(n.rings);
    key[11] = static_cast<uint32_t>(n.waves);
    key[12] = n.caps ? 1u : 0u;
    return key;
}

std::string MeshDesc::Describe() const {
    const MeshDesc n = Normalized();
    char buf[256];
    std::snprintf(buf, sizeof buf, "%d|%.9g,%.9g,%.9g|%.9g|%.9g|%.9g|%.9g|%d|%d|%d|%d|%.9g",
                  static_cast<int>(n.shape), static_cast<double>(n.size.x),
                  static_cast<double>(n.size.y), static_cast<double>(n.size.z),
                  static_cast<double>(n.radius), static_cast<double>(n.innerRadius),
                  static_cast<double>(n.tubeRadius), static_cast<double>(n.height), n.segments,
                  n.rings, n.caps ? 1 : 0, n.waves, static_cast<double>(n.amplitude));
    return buf;
}

bool MeshDesc::Validate(std::string& why) const {
    const MeshDesc n = Normalized();
    const float values[] = {n.size.x,      n.size.y,     n.size.z, n.radius,
                            n.innerRadius, n.tubeRadius, n.height, n.amplitude};
    // Checked first because ordered comparisons with NaN are false, so a NaN size would slip past
    // the tests below.
    for (float v : values) {
        if (!std::isfinite(v)) {
            why = "mesh sizes must be finite numbers";
            return false;
        }
    }
    if (UsesSize(shape)) {
        const bool flat = shape == MeshShape::Plane;
        if (n.size.x <= 0 || n.size.z <= 0 || (!flat && n.size.y <= 0)) {
            why = "\"size\" must be positive";
            return false;
        }
    }
    if (shape == MeshShape::RoundedBox ? n.radius < 0 : (UsesRadius(shape) && n.radius <= 0)) {
        why = "\"radius\" must be positive";
        return false;
    }
    if (shape == MeshShape::Ring && (n.innerRadius < 0 || n.innerRadius >= n.radius)) {
        why = "\"innerRadius\" must be at least 0 and less than \"radius\"";
        return false;
    }
    if (shape == MeshShape::Torus && n.tubeRadius <= 0) {
        why = "\"tubeRadius\" must be positive";
        return false;
    }
    if (UsesHeight(shape) && n.height <= 0) {
        why = "\"height\" must be positive";
        return false;
    }
    // The height covers both round ends, so a radius of 0.5 needs a height of at least 1.
    if (shape == MeshShape::Capsule && n.height < 2.0f * n.radius) {
        why = "a capsule's \"height\" must be at least twice its \"radius\"";
        return false;
    }
    // The wave limit comes from the largest segment count allowed, not from this ruffle's own
    // segments.
    if (shape == MeshShape::Ruffle &&
        (n.waves < 0 || n.waves > MeshGenerator::kMaxRadialSegments / 2 || n.amplitude < 0)) {
        why = "a ruffle's \"waves\" must be 0 to " +
              std::to_string(MeshGenerator::kMaxRadialSegments / 2) +
              " and its \"amplitude\" at least 0";
        return false;
    }
    int minSeg = 3, maxSeg = MeshGenerator::kMaxRadialSegments;
    if (shape == MeshShape::Plane) minSeg = 1, maxSeg = MeshGenerator::kMaxPlaneSegments;
    if (shape == MeshShape::RoundedBox) minSeg = 1, maxSeg = MeshGenerator::kMaxCornerSegments;
    // The default is already filled in, so a cylinder's 0 is tested as 24, while 2 fails against
    // the minimum of 3. A box has no segments and skips the test.
    if (DefaultsOf(shape).segments != 0 && (n.segments < minSeg || n.segments > maxSeg)) {
        why = "\"segments\" must be 0 (the default) or " + std::to_string(minSeg) + " to " +
              std::to_string(maxSeg);
        return false;
    }
    if (UsesRings(shape)) {
        const int minRings = shape == MeshShape::Capsule || shape == MeshShape::Ruffle
                                 ? 1
                                 : (shape == MeshShape::Torus ? 3 : 2);
        if (n.rings < minRings || n.rings > MeshGenerator::kMaxRings) {
            why = "\"rings\" must be 0 (the default) or " + std::to_string(minRings) + " to " +
                  std::to_string(MeshGenerator::kMaxRings);
            return false;
        }
    }
    return true;
}

// Does not validate: MeshCache::Get builds even a description that failed, leaving bad values to
// the generator.
Mesh MeshDesc::Build() const {
    const MeshDesc n = Normalized();
    switch (n.shape) {
        case MeshShape::Box:
            return MeshGenerator::Box(n.size);
        case MeshShape::RoundedBox:
            return MeshGenerator::RoundedBox(n.size, n.radius, n.segments);
        case MeshShape::Sphere:
            return MeshGenerator::Sphere(n.radius, n.segments, n.rings);
        case MeshShape::Cylinder:
            return MeshGenerator::Cylinder(n.radius, n.height, n.segments, n.caps);
        case MeshShape::Disc:
            return MeshGenerator::Disc(n.radius, n.segments);
        case MeshShape::Capsule:
            return MeshGenerator::Capsule(n.radius, n.height, n.segments, n.rings);
        case MeshShape::Plane:
            return MeshGenerator::Plane({n.size.x, n.size.z}, n.segments, n.segments);
        case MeshShape::Torus:
            return MeshGenerator::Torus(n.radius, n.tubeRadius, n.segments, n.rings);
        case MeshShape::Ring:
            return MeshGenerator::Ring(n.radius, n.innerRadius, n.segments);
        case MeshShape::Ruffle:
            return MeshGenerator::Ruffle(n.radius, n.height, n.waves, n.amplitude, n.segments,
                                         n.rings);
    }
    // Reached only by a shape value outside the enum; Normalized has reset its size by then, so
    // the result is a box of default size.
    return MeshGenerator::Box(n.size);
}

void JsonReader<MeshDesc>::Read(MeshDesc& out, const Json& j, ReadContext& ctx) {
    if (j.is_string()) {
        const std::string name = j.get<std::string>();
        // LoadDesc accepts only an object and reads it through this same function, so names cannot
        // chain. Its error is raised again to show where the name was used.
        try {
            out = MeshCache::LoadDesc(name);
        } catch (const ContentError& e) {
            ctx.Fail("cannot load mesh \"" + name + "\": " + e.what());
        }
        return;
    }
    if (!j.is_object()) detail::WrongKind(j, "a mesh description or a mesh name", ctx);
    // Starts from defaults, so fields the object leaves out do not keep what out held before.
    out = MeshDesc{};
    ReadFieldsInto(&out, FieldsOf<MeshDesc>(), j, ctx, "a mesh description", {"comment"});
    std::string why;
    if (!out.Validate(why)) ctx.Fail(why);
}

// Null clears the pointer. A name and an object both become a description, so an asset and an
// equal inline object end up with one mesh.
void JsonReader<std::shared_ptr<const Mesh>>::Read(std::shared_ptr<const Mesh>& out, const Json& j,
                                                   ReadContext& ctx) {
    if (j.is_null()) {
        out.reset();
        return;
    }
    MeshDesc desc;
    JsonReader<MeshDesc>::Read(desc, j, ctx);
    out = MeshCache::Get(desc);
}

}  // namespace sw
