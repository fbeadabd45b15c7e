#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/content/Reflection.h"

namespace sw {

// What a track drives on the object at its path.
enum class AnimatedProperty : uint8_t {
    LocalPosition,
    LocalEulerAngles,
    LocalScale,
    Active,
    Material,  // a named property of a component implementing IAnimatedPropertySink
};

struct AnimationKey {
    float time = 0.0f;
    glm::vec4 value{0.0f};  // the track's components from x on
};

// Key-framed values of one property; linear between keys, held before the first and after
// the last. "active" tracks step instead.
struct AnimationTrack {
    std::string path;  // child path from the animator's object ("" = the object itself)
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    std::string materialProperty;  // for Material tracks
    std::string componentType;     // for Material tracks: which component, "" = the first sink
    uint8_t firstComponent = 0;    // "localScale.y" drives component 1 only
    uint8_t componentCount = 3;
    bool stepped = false;
    std::vector<AnimationKey> keys;

    glm::vec4 Sample(float time) const;
};

// A named set of tracks, authored in an animator controller file:
//   {"length": 1, "loop": true, "tracks": [
//     {"path": "Face/Mouth", "property": "localPosition", "keys": [[0, [0, 0, 0]], [1, [0, 1,
//     0]]]},
//     {"path": "Face/Mouth", "property": "localScale.y", "keys": [[0, 1], [0.5, 2]]},
//     {"path": "Eyes", "property": "active", "keys": [[0, true], [0.5, false]]},
//     {"path": "Face", "material": "_ADDColor", "component": "MeshRenderer",
//      "keys": [{"time": 0, "value": "#FF0000"}, {"time": 1, "value": [0, 1, 0, 1]}]}]}
// The length defaults to the last key's time.
class AnimationClip {
public:
    std::string name;
    float length = 0.0f;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    int trackBase = 0;  // index of the first track among all tracks of the controller

    // Clip time for a state's normalized time: wrapped when looping, else held at the ends.
    float TimeAt(float normalizedTime) const;

    static AnimationClip Parse(const std::string& name, const Json& j, ReadContext& ctx);
};

}  // namespace sw
