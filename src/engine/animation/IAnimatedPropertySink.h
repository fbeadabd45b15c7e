#pragma once

#include <string_view>

#include <glm/glm.hpp>

namespace sw {

// A component whose named properties animation clips can drive, such as a renderer's
// material colours and floats ("_ADDColor", "_RangeCenter"). The component derives from
// this interface besides Component; an animator finds it on the object a track names
// (optionally by the component's registered type name), resolves each property name once
// to an id, then writes every frame through the id: floats in x, colours as rgba.
class IAnimatedPropertySink {
public:
    virtual ~IAnimatedPropertySink() = default;

    // An id for the property, or -1 when this component has no property of that name.
    virtual int ResolveAnimatedProperty(std::string_view name) = 0;
    // The current value, the rest pose that partly weighted clips blend from.
    virtual glm::vec4 AnimatedPropertyValue(int id) const = 0;
    virtual void SetAnimatedProperty(int id, const glm::vec4& value) = 0;
};

}  // namespace sw
