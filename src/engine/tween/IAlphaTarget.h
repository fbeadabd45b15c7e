#pragma once

namespace sw {

// Something with a fadeable opacity (a canvas group, a sprite). Fade tweens drive it.
class IAlphaTarget {
public:
    virtual ~IAlphaTarget() = default;
    virtual float alpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
};

}  // namespace sw
