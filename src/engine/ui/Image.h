#pragma once

#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Reflection.h"
#include "engine/core/Rect.h"
#include "engine/ui/Graphic.h"

namespace sw {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A sprite (by asset name; none draws a plain rectangle) stretched over the element's
// rectangle, or only part of it when filled. Fill origins: horizontal 0 left, 1 right;
// vertical 0 bottom, 1 top; radial 0 bottom, 1 right, 2 top, 3 left. (Content files name
// the type "imageType": "type" names the component.)
class Image : public Graphic {
    SW_COMPONENT(Image)
public:
    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string name) { sprite_ = std::move(name); }
    ImageType type() const { return type_; }
    void SetType(ImageType t) { type_ = t; }
    float fillAmount() const;
    // Clamped to [0, 1].
    void SetFillAmount(float amount);
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    // An origin the method does not have reads as 0.
    int fillOrigin() const;
    void SetFillOrigin(int origin) { fillOrigin_ = origin; }
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool v) { fillClockwise_ = v; }
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool v) { preserveAspect_ = v; }

    // The part of `full` that a horizontal or vertical fill draws; `full` itself for a
    // simple or radially filled image (the backend cuts the pie).
    Rect FilledRect(const Rect& full) const;

    static void Reflect(Fields<Image>& f);

private:
    std::string sprite_;
    ImageType type_ = ImageType::Simple;
    float fillAmount_ = 1.0f;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
};

}  // namespace sw

SW_ENUM_NAMES(sw::ImageType, {"Simple", sw::ImageType::Simple}, {"Filled", sw::ImageType::Filled})
SW_ENUM_NAMES(sw::FillMethod, {"Horizontal", sw::FillMethod::Horizontal},
              {"Vertical", sw::FillMethod::Vertical}, {"Radial360", sw::FillMethod::Radial360})
