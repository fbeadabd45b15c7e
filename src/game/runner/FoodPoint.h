#pragma once

#include <cstdint>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"

// Placeholder in a block-built course: where an item of the block's food list goes. The
// course builder replaces it with a new item of kind foodList[Index].
class FoodPoint : public sw::Component {
    SW_COMPONENT(FoodPoint)
public:
    int32_t Index = 0;

    static void Reflect(sw::Fields<FoodPoint>& f) { f.Field("Index", &FoodPoint::Index); }
};
