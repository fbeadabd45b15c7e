/*
 * Parses animation clips from JSON and samples them during playback. AnimationClip::Parse reads
 * the tracks first and the length after them, because the length defaults to the latest key.
 * ParseTrack settles what a track drives and how its key values are read, then checks that the
 * keys come in time order. For playback, TimeAt turns a normalized time into seconds and
 * AnimationTrack::Sample looks up the value, with a binary search that relies on that order.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/ContentChecks.h"

namespace sw {

// Keys (0, 1) and (0.5, 2) sampled at 0.25 give f = 0.5 and the value 1.5. A track without keys
// yields zero.
glm::vec4 AnimationTrack::Sample(float time) const {
    if (keys.empty()) return glm::vec4(0.0f);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The checks above leave a time strictly between the first and last key, so next is neither
    // begin nor end and next - 1 is valid. Where two inner keys share a time, the search lands
    // past both, and the later one applies from that moment.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const AnimationKey& k) { return t < k.time; });
    const AnimationKey& b = *next;
    const AnimationKey& a = *(next - 1);
    if (stepped || b.time <= a.time) return a.value;
    const float f = (time - a.time) / (b.time - a.time);
    return a.value + (b.value - a.value) * f;
}

// floor makes negative times wrap as well: -0.25 in a looping clip of 2 seconds gives 0.75 * 2 =
// 1.5. A looping clip at exactly 1 is back at its start, while one that does not loop stays at its
// end.
float AnimationClip::TimeAt(float normalizedTime) const {
    if (loop) return (normalizedTime - std::floor(normalizedTime)) * length;
    return std::clamp(normalizedTime, 0.0f, 1.0f) * length;
}

namespace {

// How a key's JSON value is read. One kind holds for all keys of a track.
enum class ValueKind { Vector3, Scalar, Boolean, Colour };

// Splits a name such as "localScale.y" into a base and an axis, and sets the component range and
// value kind to match. "active" takes no axis, so "active.x" is refused as unknown.
void ParseProperty(AnimationTrack& track, const std::string& text, ValueKind& kind,
                   ReadContext& ctx) {
    const size_t dot = text.find('.');
    // Without a dot, find returns npos and substr keeps the whole text.
    const std::string base = text.substr(0, dot);
    if (base == "localPosition") {
        track.property = AnimatedProperty::LocalPosition;
    } else if (base == "localEulerAngles") {
        track.property = AnimatedProperty::LocalEulerAngles;
    } else if (base == "localScale") {
        track.property = AnimatedProperty::LocalScale;
    } else if (base == "active" && dot == std::string::npos) {
        track.property = AnimatedProperty::Active;
        track.firstComponent = 0;
        track.componentCount = 1;
        track.stepped = true;
        kind = ValueKind::Boolean;
        return;
    } else {
        ctx.Fail("unknown property \"" + text +
                 "\" (expected localPosition, localEulerAngles or localScale, optionally with "
                 ".x, .y or .z, or active)");
    }
    if (dot == std::string::npos) {
        track.firstComponent = 0;
        track.componentCount = 3;
        kind = ValueKind::Vector3;
        return;
    }
    const std::string axis = text.substr(dot + 1);
    if (axis != "x" && axis != "y" && axis != "z")
        ctx.Fail("unknown component \"" + axis + "\" of \"" + base + "\" (expected x, y or z)");
    // The check above has refused an empty axis, so axis[0] exists. "y" gives component 1.
    track.firstComponent = static_cast<uint8_t>(axis[0] - 'x');
    track.componentCount = 1;
    kind = ValueKind::Scalar;
}

// Packs each kind into a vec4. A scalar sits in x even for "localScale.y"; firstComponent tells
// the animator where it belongs. Booleans become 1 or 0, so they can be weighted like numbers.
glm::vec4 ParseValue(const Json& j, ValueKind kind, ReadContext& ctx) {
    switch (kind) {
        case ValueKind::Vector3:
            return glm::vec4(detail::ReadVec<3>(j, ctx), 0.0f);
        case ValueKind::Scalar:
            return glm::vec4(detail::ReadFloat(j, ctx), 0.0f, 0.0f, 0.0f);
        case ValueKind::Boolean: {
            bool b = false;
            JsonReader<bool>::Read(b, j, ctx);
            return glm::vec4(b ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f);
        }
        case ValueKind::Colour: {
            Color c;
            JsonReader<Color>::Read(c, j, ctx);
            return c.ToVec4();
        }
    }
    return glm::vec4(0.0f);
}

AnimationTrack ParseTrack(const Json& j, ReadContext& ctx) {
    CheckKeys(j, ctx, {"path", "property", "material", "component", "keys"}, "a track");
    AnimationTrack track;
    ReadOptional(j, "path", track.path, ctx);
    const bool hasProperty = j.contains("property");
    const bool hasMaterial = j.contains("material");
    if (hasProperty == hasMaterial)
        ctx.Fail("a track needs exactly one of \"property\" or \"material\"");
    ValueKind kind = ValueKind::Scalar;
    if (hasProperty) {
        std::string property;
        ReadOptional(j, "property", property, ctx);
        PathScope s(ctx, "property");
        ParseProperty(track, property, kind, ctx);
        if (j.contains("component")) {
            PathScope sc(ctx, "component");
            ctx.Fail("\"component\" only applies to material tracks");
        }
    } else {
        track.property = AnimatedProperty::Material;
        ReadOptional(j, "material", track.materialProperty, ctx);
        ReadOptional(j, "component", track.componentType, ctx);
        if (track.materialProperty.empty()) {
            PathScope s(ctx, "material");
            ctx.Fail("a material track needs a property name");
        }
    }

    auto keysIt = j.find("keys");
    // The lines below dereference keysIt, so they rely on Fail not returning.
    if (keysIt == j.end()) ctx.Fail("a track needs \"keys\"");
    PathScope sk(ctx, "keys");
    if (!keysIt->is_array() || keysIt->empty())
        ctx.Fail("expected a non-empty array of keys [time, value]");
    for (size_t i = 0; i < keysIt->size(); ++i) {
        PathScope si(ctx, std::to_string(i));
        const Json& k = (*keysIt)[i];
        const Json* time = nullptr;
        const Json* value = nullptr;
        // Both spellings of a key end up in the same two pointers, and the code after this reads
        // them alike.
        if (k.is_array() && k.size() == 2) {
            time = &k[0];
            value = &k[1];
        } else if (k.is_object()) {
            CheckKeys(k, ctx, {"time", "value"}, "a key");
            if (!k.contains("time") || !k.contains("value"))
                ctx.Fail("a key needs \"time\" and \"value\"");
            time = &k["time"];
            value = &k["value"];
        } else {
            detail::WrongKind(k, "a key [time, value] or {\"time\", \"value\"}", ctx);
        }
        AnimationKey key;
        {
            PathScope st(ctx, k.is_array() ? "0" : "time");
            key.time = detail::ReadFloat(*time, ctx);
            if (!(key.time >= 0.0f) || !std::isfinite(key.time))
                ctx.Fail("a key time must be a finite number of seconds, 0 or more");
            // Sample's search needs this order. Equal times are accepted, which lets two keys make
            // a sudden jump.
            if (!track.keys.empty() && key.time < track.keys.back().time)
                ctx.Fail("key times must not decrease");
        }
        PathScope sv(ctx, k.is_array() ? "1" : "value");
        // A material track does not name its value kind, so the first key decides: a number drives
        // one component, anything else is read as a colour and drives four. Later keys must be of
        // the same kind.
        if (track.property == AnimatedProperty::Material) {
            const ValueKind own = value->is_number() ? ValueKind::Scalar : ValueKind::Colour;
            if (i == 0) {
                kind = own;
                track.firstComponent = 0;
                track.componentCount = own == ValueKind::Scalar ? 1 : 4;
            } else if (own != kind) {
                ctx.Fail(kind == ValueKind::Scalar ? "expected a number like the first key"
                                                   : "expected a colour like the first key");
            }
        }
        key.value = ParseValue(*value, kind, ctx);
        track.keys.push_back(key);
    }
    return track;
}

}  // namespace

AnimationClip AnimationClip::Parse(const std::string& name, const Json& j, ReadContext& ctx) {
    CheckKeys(j, ctx, {"length", "loop", "tracks"}, "a clip");
    AnimationClip clip;
    clip.name = name;
    ReadOptional(j, "loop", clip.loop, ctx);
    if (auto it = j.find("tracks"); it != j.end()) {
        PathScope s(ctx, "tracks");
        if (!it->is_array()) detail::WrongKind(*it, "an array of tracks", ctx);
        for (size_t i = 0; i < it->size(); ++i) {
            PathScope si(ctx, std::to_string(i));
            clip.tracks.push_back(ParseTrack((*it)[i], ctx));
        }
    }
    // ParseTrack refuses a track without keys, so back() is valid. Tracks ending at 0.5 and 1 give
    // a length of 1; a clip without tracks stays at 0.
    for (const AnimationTrack& t : clip.tracks)
        clip.length = std::max(clip.length, t.keys.back().time);
    // An authored length replaces the computed one even when it is shorter, and TimeAt then never
    // reaches the keys beyond it.
    if (ReadOptional(j, "length", clip.length, ctx)) {
        PathScope s(ctx, "length");
        if (!(clip.length >= 0.0f) || !std::isfinite(clip.length))
            ctx.Fail("a clip length must be a finite number of seconds, 0 or more");
    }
    return clip;
}

}  // namespace sw
